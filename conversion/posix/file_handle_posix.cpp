#include "file_handle.hpp"

#include <unistd.h>

#include <cerrno>

namespace orvatel {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

FileHandle::~FileHandle() { Close(); }

int FileHandle::Close() noexcept {
  if (!is_open()) return 0;
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  const int result = ::close(std::exchange(handle_, kNoHandle));
  return result == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace orvatel
