#pragma once

#include <utility>

namespace orvatel {

// Owns an open file descriptor. Destruction closes it without checking, for the
// paths that are already failing; Close() is the checked close for the others.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const noexcept { return fd_; }
  bool is_open() const noexcept { return fd_ >= 0; }

  // Closes the descriptor; returns 0 or the errno of a failed close.
  int Close() noexcept;

 private:
  int fd_ = -1;
};

}  // namespace orvatel
