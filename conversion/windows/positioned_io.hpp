#pragma once

#include <cstddef>
#include <cstdint>

#include "native_handle.hpp"

// Reads and writes at an absolute offset of a file opened for synchronous use:
// ReadFile and WriteFile with the offset in an OVERLAPPED record.
namespace orvatel {

// Bytes read, 0 at the end of the file; false (GetLastError tells why) on failure.
bool ReadAtOffset(NativeHandle file, std::uint64_t offset, std::byte* out, std::size_t size, std::size_t& got);
bool WriteAtOffset(NativeHandle file, std::uint64_t offset, const std::byte* bytes, std::size_t size,
                   std::size_t& put);

// The file's length in bytes; false on failure.
bool SizeOf(NativeHandle file, std::uint64_t& size);

}  // namespace orvatel
