#include "file_descriptor.hpp"

#include <unistd.h>

#include <cerrno>

namespace orvatel {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() { Close(); }

int FileDescriptor::Close() noexcept {
  if (fd_ < 0) return 0;
  // Linux releases the descriptor even when close reports an error, so it is never retried.
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace orvatel
