// Preloaded into the program under test: slows the kernel's copy of the sample
// bytes down, so that a conversion of a small file runs as long as one of a large
// file on a slow disk.
//
// ORVATEL_SLOW_COPY="bytes:milliseconds" - each copy_file_range call moves at most
// that many bytes, after waiting that long.
#include <dlfcn.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using CopyFileRangeFunction = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);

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
