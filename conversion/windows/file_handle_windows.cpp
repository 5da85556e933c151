/*
 * Keeps one owner per Windows handle: assignment and destruction both release through Close.
 */
#include "file_handle.hpp"

#include <windows.h>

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
  // The member is cleared before the call, so even a failed close is not repeated.
  if (::CloseHandle(std::exchange(handle_, kNoHandle))) return 0;
  return static_cast<int>(::GetLastError());
}

}  // namespace orvatel
