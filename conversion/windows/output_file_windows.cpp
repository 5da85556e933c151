#include "output_file.hpp"

#include <windows.h>

#include "io_error.hpp"
#include "positioned_io.hpp"
#include "last_error.hpp"
#include "long_names.hpp"
#include "sample_file.hpp"

namespace orvatel {
namespace {

constexpr const char* kCreating = "cannot create";
constexpr const char* kWriting = "cannot write";
constexpr const char* kReading = "cannot read";

}  // namespace

// The sample file is open with sharing for reading only, so asking for write
// access to it under any name (another case, a relative path, its short name, a
// hard link) fails here with ERROR_SHARING_VIOLATION, before one byte changes.
OutputFile OutputFile::Create(const FileName& file_name, const SampleFile&) {
  const std::string name = DisplayName(file_name);
  const HANDLE opened = ::CreateFileW(SystemName(file_name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) ThrowLastError(kCreating, name);
  FileHandle file(opened);
  // Emptied only when it holds bytes: emptying an empty file changes nothing.
  LARGE_INTEGER length{};
  if (::GetFileType(opened) == FILE_TYPE_DISK) {
    if (!::GetFileSizeEx(opened, &length)) ThrowLastError(kCreating, name);
    if (length.QuadPart != 0 && !::SetEndOfFile(opened)) ThrowLastError(kCreating, name);
  }
  return OutputFile(name, std::move(file));
}

void OutputFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t put = 0;
    if (!WriteAtOffset(handle(), offset + done, bytes.data() + done, bytes.size() - done, put)) {
      ThrowLastError(kWriting, name_);
    }
    if (put == 0) throw IoError(io_code::kDiskFull, kWriting, name_, "the device stored no more bytes");
    done += put;
  }
}

void OutputFile::ReadAt(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    std::size_t got = 0;
    if (!ReadAtOffset(handle(), offset + done, out.data() + done, out.size() - done, got)) {
      ThrowLastError(kReading, name_);
    }
    if (got == 0) throw IoError(io_code::kReadBeyondEnd, kReading, name_, "the file holds " + CountOfBytes(Size()));
    done += got;
  }
}

std::uint64_t OutputFile::Size() const {
  std::uint64_t size = 0;
  if (!SizeOf(handle(), size)) ThrowLastError(kReading, name_);
  return size;
}

}  // namespace orvatel
