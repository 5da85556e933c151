#include "sample_file.hpp"

#include <windows.h>

#include "io_error.hpp"
#include "positioned_io.hpp"
#include "last_error.hpp"
#include "long_names.hpp"

namespace orvatel {
namespace {

constexpr const char* kOpening = "cannot open";
constexpr const char* kReading = "cannot read";

}  // namespace

// Shared for reading only: while the run holds the sample file, nobody may write
// it, this program included, under whatever name; creating the output under one
// of its names fails with the system's sharing violation.
SampleFile SampleFile::Open(const FileName& name) {
  const std::string shown = DisplayName(name);
  const HANDLE opened = ::CreateFileW(SystemName(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) ThrowLastError(kOpening, shown);
  FileHandle file(opened);
  // A device or a pipe is no sample file, and reading it could wait forever.
  if (::GetFileType(opened) != FILE_TYPE_DISK) throw IoError(io_code::kAccessDenied, kOpening, shown, "not a regular file");
  return SampleFile(shown, std::move(file));
}

std::uint64_t SampleFile::Size() const {
  std::uint64_t size = 0;
  if (!SizeOf(handle(), size)) ThrowLastError(kReading, name_);
  return size;
}

std::size_t SampleFile::ReadSome(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t total = 0;
  while (total < out.size()) {
    std::size_t got = 0;
    if (!ReadAtOffset(handle(), offset + total, out.data() + total, out.size() - total, got)) {
      ThrowLastError(kReading, name_);
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace orvatel
