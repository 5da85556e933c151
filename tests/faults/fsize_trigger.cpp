// Preloaded into the program under test: lowers the process's file-size limit
// (RLIMIT_FSIZE) at the moment the program starts one chosen positioned write, so
// that the kernel's own limit strikes exactly there (a limit set before the run
// could only ever strike the first write that reaches it).
//
// ORVATEL_FSIZE_TRIGGER="offset:occurrence:limit" - on the occurrence-th pwrite at
// byte offset, set the limit to limit bytes, then let the write go ahead.
// It defines pwrite and pwrite64 under their own names, both: the build's
// 64-bit file calls would rename the first to the second.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using PwriteFunction = ssize_t (*)(int, const void*, size_t, off_t);

struct Trigger {
  long long offset = -1;  // -1: never
  long long occurrence = 0;
  rlim_t limit = 0;
};

Trigger ReadTrigger() {
  const char* text = std::getenv("ORVATEL_FSIZE_TRIGGER");
  long long offset = 0;
  long long occurrence = 0;
  unsigned long long limit = 0;
  if (text == nullptr || std::sscanf(text, "%lld:%lld:%llu", &offset, &occurrence, &limit) != 3) return {};
  return {offset, occurrence, static_cast<rlim_t>(limit)};
}

void ArmBefore(off_t offset) {
  static Trigger trigger = ReadTrigger();
  static long long seen = 0;
  if (trigger.offset < 0 || offset != trigger.offset || ++seen != trigger.occurrence) return;
  const rlimit limit{trigger.limit, trigger.limit};
  setrlimit(RLIMIT_FSIZE, &limit);
}

ssize_t ForwardPwrite(const char* name, int fd, const void* data, size_t count, off_t offset) {
  ArmBefore(offset);
  const auto next = reinterpret_cast<PwriteFunction>(dlsym(RTLD_NEXT, name));
  return next(fd, data, count, offset);
}

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
  return ForwardPwrite("pwrite", fd, data, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t count, off_t offset) {
  return ForwardPwrite("pwrite64", fd, data, count, offset);
}
