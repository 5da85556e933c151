#pragma once

#include <sys/statfs.h>

#include <cerrno>

#include "file_system.hpp"

// What the POSIX files of the file layer share.
namespace orvatel::posix {

// Runs a system call again for as long as a signal interrupts it.
template <typename Call>
auto Retried(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The error number the last failed call left.
inline ErrorNumber SystemErrorNow() noexcept { return ErrorNumber(errno); }

// The file system of an open file by the number statfs gives it
// (linux/magic.h), or 0 where it cannot tell.
inline unsigned long FileSystemOf(int fd) noexcept {
  struct statfs info {};
  return ::fstatfs(fd, &info) == 0 ? static_cast<unsigned long>(info.f_type) : 0;
}

inline constexpr unsigned long kOverlay = 0x794c7630;

// What the file open as fd is.
ErrorNumber InspectDescriptor(int fd, FileFacts& facts) noexcept;

}  // namespace orvatel::posix
