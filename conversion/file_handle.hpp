#pragma once

#include <utility>

#include "native_handle.hpp"

namespace orvatel {

namespace file_io {
// Releases a handle of the platform (posix/file_io_posix.cpp,
// windows/file_io_windows.cpp), even when it reports a failure; returns 0 or the
// system's error number. FileHandle is its one caller.
int Close(NativeHandle file) noexcept;
}  // namespace file_io

// Owns an open file of the platform. Destruction closes it without checking, for
// the paths that are already failing; Close() is the checked close for the others.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(NativeHandle handle) noexcept : handle_(handle) {}
  FileHandle(FileHandle&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  NativeHandle get() const noexcept { return handle_; }
  bool is_open() const noexcept { return handle_ != kNoHandle; }

  // Closes the file; returns 0 or the system's error number for a failed close.
  int Close() noexcept;

 private:
  NativeHandle handle_ = kNoHandle;
};

}  // namespace orvatel
