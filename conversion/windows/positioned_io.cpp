#include "positioned_io.hpp"

#include <windows.h>

#include <algorithm>

namespace orvatel {
namespace {

// One call moves at most this many bytes; the callers loop.
constexpr std::size_t kMaxStep = std::size_t{1} << 30;

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFF'FFFFu);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

}  // namespace

bool ReadAtOffset(NativeHandle file, std::uint64_t offset, std::byte* out, std::size_t size, std::size_t& got) {
  OVERLAPPED position = At(offset);
  DWORD read = 0;
  got = 0;
  if (!::ReadFile(file, out, static_cast<DWORD>(std::min(size, kMaxStep)), &read, &position)) {
    // Reading at or past the end of the file is the end, not a failure.
    if (::GetLastError() == ERROR_HANDLE_EOF) return true;
    return false;
  }
  got = read;
  return true;
}

bool WriteAtOffset(NativeHandle file, std::uint64_t offset, const std::byte* bytes, std::size_t size,
                   std::size_t& put) {
  OVERLAPPED position = At(offset);
  DWORD written = 0;
  put = 0;
  if (!::WriteFile(file, bytes, static_cast<DWORD>(std::min(size, kMaxStep)), &written, &position)) return false;
  put = written;
  return true;
}

bool SizeOf(NativeHandle file, std::uint64_t& size) {
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(file, &length)) return false;
  size = static_cast<std::uint64_t>(length.QuadPart);
  return true;
}

}  // namespace orvatel
