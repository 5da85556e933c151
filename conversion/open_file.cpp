#include "open_file.hpp"

#include "file_io.hpp"
#include "io_error.hpp"

namespace orvatel {

std::uint64_t OpenFile::Size() const {
  std::uint64_t size = 0;
  if (const int error = file_io::SizeOf(handle(), size)) {
    ThrowSystemError(error, SystemCall::Other, io_action::kReading, name_);
  }
  return size;
}

std::size_t OpenFile::ReadSome(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t total = 0;
  while (total < out.size()) {
    std::size_t got = 0;
    if (const int error = file_io::ReadAt(handle(), offset + total, out.subspan(total), got)) {
      ThrowSystemError(error, SystemCall::Reading, io_action::kReading, name_);
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

void OpenFile::WriteAll(std::uint64_t offset, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t put = 0;
    if (const int error = file_io::WriteAt(handle(), offset + done, bytes.subspan(done), put)) {
      ThrowSystemError(error, SystemCall::Writing, io_action::kWriting, name_);
    }
    if (put == 0) throw IoError(io_code::kDiskFull, io_action::kWriting, name_, "the device stored no more bytes");
    done += put;
  }
}

void ThrowOpenFailure(int error, const char* action, const FileName& name, OpenPurpose purpose, const char* file,
                      unsigned line) {
  throw IoError(CodeForFailedOpen(error, name, purpose), action, DisplayName(name), DescribeSystemError(error), file,
                line);
}

void OpenFile::Close() {
  if (const int error = handle_.Close()) ThrowSystemError(error, SystemCall::Other, io_action::kClosing, name_);
}

}  // namespace orvatel
