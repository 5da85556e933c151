#include "sample_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io_error.hpp"

namespace orvatel {
namespace {

constexpr const char* kOpening = "cannot open";
constexpr const char* kReading = "cannot read";

// ENOENT says nothing about which part of the path is missing; the user is told
// "Invalid filename" when it is a directory on the way, "File not found" otherwise.
int CodeForMissing(const FileName& name) {
  const FileName parent = name.parent_path();
  if (parent.empty()) return io_code::kFileNotFound;
  struct stat info {};
  const bool folder_exists = ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return folder_exists ? io_code::kFileNotFound : io_code::kInvalidFilename;
}

}  // namespace

SampleFile SampleFile::Open(const FileName& name) {
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
  FileHandle fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.is_open()) {
    const int err = errno;
    if (err == ENOENT) throw IoError(CodeForMissing(name), kOpening, DisplayName(name), std::strerror(err));
    ThrowSystemError(err, kOpening, DisplayName(name));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) ThrowSystemError(errno, kOpening, DisplayName(name));
  if (S_ISDIR(info.st_mode)) throw IoError(io_code::kAccessDenied, kOpening, DisplayName(name), std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode)) throw IoError(io_code::kAccessDenied, kOpening, DisplayName(name), "not a regular file");
  return SampleFile(DisplayName(name), std::move(fd));
}

std::uint64_t SampleFile::Size() const {
  struct stat info {};
  if (::fstat(handle(), &info) != 0) ThrowSystemError(errno, kReading, name_);
  return static_cast<std::uint64_t>(info.st_size);
}

std::size_t SampleFile::ReadSome(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t total = 0;
  while (total < out.size()) {
    const ssize_t got = ::pread(handle(), out.data() + total, out.size() - total,
                                static_cast<off_t>(offset + total));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(errno, kReading, name_);
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

}  // namespace orvatel
