// Preloaded into the program under test: a disk that fails part-way through a
// file, the way a bad sector or a pulled cable makes it fail.
//
// ORVATEL_IO_FAULT="call:offset:errno" - call is "read" or "write": every pread
// (or pwrite) that starts at byte offset or later fails with that errno. errno 0
// makes such a pwrite store nothing and report 0 bytes, as a device that takes no
// more does. Meanwhile copy_file_range fails with ENOSYS, so that the sample
// bytes pass through pread and pwrite instead of staying inside the kernel.
//
// It defines each call under both of its names: the build's 64-bit file calls
// rename pread to pread64 and pwrite to pwrite64.
#undef _FILE_OFFSET_BITS
#undef _TIME_BITS
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);
using PwriteFunction = ssize_t (*)(int, const void*, size_t, off_t);
using CopyFileRangeFunction = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);

struct Fault {
  bool armed = false;
  bool on_write = false;
  long long offset = 0;
  int error = 0;
};

Fault ReadFault() {
  const char* text = std::getenv("ORVATEL_IO_FAULT");
  char call[8] = {};
  Fault fault;
  if (text == nullptr || std::sscanf(text, "%7[a-z]:%lld:%d", call, &fault.offset, &fault.error) != 3) return {};
  fault.armed = std::strcmp(call, "read") == 0 || std::strcmp(call, "write") == 0;
  fault.on_write = std::strcmp(call, "write") == 0;
  return fault;
}

const Fault& TheFault() {
  static const Fault fault = ReadFault();
  return fault;
}

bool Strikes(bool writing, off_t offset) {
  const Fault& fault = TheFault();
  return fault.armed && fault.on_write == writing && offset >= fault.offset;
}

ssize_t ForwardPread(const char* name, int fd, void* data, size_t count, off_t offset) {
  if (Strikes(false, offset)) {
    errno = TheFault().error;
    return -1;
  }
  return reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, name))(fd, data, count, offset);
}

ssize_t ForwardPwrite(const char* name, int fd, const void* data, size_t count, off_t offset) {
  if (Strikes(true, offset)) {
    if (TheFault().error == 0) return 0;
    errno = TheFault().error;
    return -1;
  }
  return reinterpret_cast<PwriteFunction>(dlsym(RTLD_NEXT, name))(fd, data, count, offset);
}

}  // namespace

extern "C" ssize_t pread(int fd, void* data, size_t count, off_t offset) {
  return ForwardPread("pread", fd, data, count, offset);
}

extern "C" ssize_t pread64(int fd, void* data, size_t count, off_t offset) {
  return ForwardPread("pread64", fd, data, count, offset);
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
  return ForwardPwrite("pwrite", fd, data, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t count, off_t offset) {
  return ForwardPwrite("pwrite64", fd, data, count, offset);
}

extern "C" ssize_t copy_file_range(int in_fd, off64_t* in_offset, int out_fd, off64_t* out_offset, size_t length,
                                   unsigned int flags) {
  if (TheFault().armed) {
    errno = ENOSYS;
    return -1;
  }
  return reinterpret_cast<CopyFileRangeFunction>(dlsym(RTLD_NEXT, "copy_file_range"))(in_fd, in_offset, out_fd,
                                                                                       out_offset, length, flags);
}
