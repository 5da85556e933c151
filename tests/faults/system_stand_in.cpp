// Preloaded into the program under test, for what only the system can do and
// the files in memory (tests/support/memory_files.hpp) cannot show: the kernel's
// own file-size limit striking at one chosen write, and a slow disk.
//
// ORVATEL_FSIZE_TRIGGER="offset:occurrence:limit" - on the occurrence-th pwrite at
// byte offset, lower the process's file-size limit (RLIMIT_FSIZE) to limit
// bytes, then let the write go ahead, so that the limit strikes exactly there
// (a limit set before the run could only ever strike the first write that
// reaches it). pwrite and pwrite64 are defined under their own names, both:
// the build's 64-bit file calls would rename the first to the second.
//
// ORVATEL_SLOW_COPY="bytes:milliseconds" - each copy_file_range call moves at
// most that many bytes, after waiting that long, so that a conversion of a
// small file runs as long as one of a large file on a slow disk.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using PwriteFunction = ssize_t (*)(int, const void*, size_t, off_t);
using CopyFileRangeFunction = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);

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

struct Pace {
  size_t bytes = 0;  // 0: full speed
  long milliseconds = 0;
};

Pace ReadPace() {
  const char* text = std::getenv("ORVATEL_SLOW_COPY");
  unsigned long long bytes = 0;
  Pace pace;
  if (text == nullptr || std::sscanf(text, "%llu:%ld", &bytes, &pace.milliseconds) != 2) return {};
  pace.bytes = static_cast<size_t>(bytes);
  return pace;
}

}  // namespace

extern "C" ssize_t copy_file_range(int in_fd, off64_t* in_offset, int out_fd, off64_t* out_offset, size_t length,
                                   unsigned int flags) {
  static const Pace pace = ReadPace();
  const auto next = reinterpret_cast<CopyFileRangeFunction>(dlsym(RTLD_NEXT, "copy_file_range"));
  if (pace.bytes == 0) return next(in_fd, in_offset, out_fd, out_offset, length, flags);
  const timespec wait{pace.milliseconds / 1000, (pace.milliseconds % 1000) * 1'000'000};
  nanosleep(&wait, nullptr);
  return next(in_fd, in_offset, out_fd, out_offset, length < pace.bytes ? length : pace.bytes, flags);
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
  return ForwardPwrite("pwrite", fd, data, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t count, off_t offset) {
  return ForwardPwrite("pwrite64", fd, data, count, offset);
}
