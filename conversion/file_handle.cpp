/*
 * Closing and moving both leave kNoHandle behind, so a handle released or passed on is not closed
 * again here.
 */
#include "file_handle.hpp"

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
  return file_io::Close(std::exchange(handle_, kNoHandle));
}

}  // namespace orvatel
