// Preloaded into the program under test: makes copy_file_range fail the way it
// does where the kernel or the file system cannot do it (ENOSYS, EXDEV, EOPNOTSUPP)
// or where it stops part-way, so that the program's own copy has to take over.
//
// ORVATEL_COPY_RANGE_FAULT="errno:bytes:witness" - let the kernel move that many
// bytes in all, then fail every further call with that errno, and note each failure
// in the file witness (so that a test knows the fault really struck).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using CopyFileRangeFunction = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);

struct Fault {
  int error = 0;  // 0: no fault
  size_t budget = 0;
  char witness[4096] = {};
};

Fault ReadFault() {
  const char* text = std::getenv("ORVATEL_COPY_RANGE_FAULT");
  Fault fault;
  unsigned long long budget = 0;
  if (text == nullptr || std::sscanf(text, "%d:%llu:%4095s", &fault.error, &budget, fault.witness) != 3) return {};
  fault.budget = static_cast<size_t>(budget);
  return fault;
}

void Witness(const Fault& fault) {
  const int fd = open(fault.witness, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t ignored = write(fd, "failed\n", 7);
  close(fd);
}

}  // namespace

extern "C" ssize_t copy_file_range(int in_fd, off64_t* in_offset, int out_fd, off64_t* out_offset, size_t length,
                                   unsigned int flags) {
  static const Fault fault = ReadFault();
  static size_t moved = 0;
  const auto next = reinterpret_cast<CopyFileRangeFunction>(dlsym(RTLD_NEXT, "copy_file_range"));
  if (fault.error == 0) return next(in_fd, in_offset, out_fd, out_offset, length, flags);
  if (moved >= fault.budget) {
    Witness(fault);
    errno = fault.error;
    return -1;
  }
  const ssize_t result =
      next(in_fd, in_offset, out_fd, out_offset, length < fault.budget - moved ? length : fault.budget - moved, flags);
  if (result > 0) moved += static_cast<size_t>(result);
  return result;
}
