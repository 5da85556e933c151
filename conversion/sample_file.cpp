#include "sample_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "block_size.hpp"
#include "io_error.hpp"
#include "marker_search.hpp"

namespace orvatel {
namespace {

constexpr const char* kOpening = "cannot open";
constexpr const char* kReading = "cannot read";

// ENOENT says nothing about which part of the path is missing; the user is told
// "Invalid filename" when it is a directory on the way, "File not found" otherwise.
int CodeForMissing(const std::string& name) {
  const std::filesystem::path parent = std::filesystem::path(name).parent_path();
  if (parent.empty()) return io_code::kFileNotFound;
  struct stat info {};
  const bool folder_exists = ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return folder_exists ? io_code::kFileNotFound : io_code::kInvalidFilename;
}

}  // namespace

SampleFile SampleFile::Open(const std::string& name) {
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
  FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.is_open()) {
    const int err = errno;
    if (err == ENOENT) throw IoError(CodeForMissing(name), kOpening, name, std::strerror(err));
    ThrowSystemError(err, kOpening, name);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) ThrowSystemError(errno, kOpening, name);
  if (S_ISDIR(info.st_mode)) throw IoError(io_code::kAccessDenied, kOpening, name, std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode)) throw IoError(io_code::kAccessDenied, kOpening, name, "not a regular file");
  return SampleFile(name, std::move(fd), FileIdentity{info.st_dev, info.st_ino});
}

std::uint64_t SampleFile::Size() const {
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) ThrowSystemError(errno, kReading, name_);
  return static_cast<std::uint64_t>(info.st_size);
}

std::size_t SampleFile::ReadSome(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t total = 0;
  while (total < out.size()) {
    const ssize_t got = ::pread(fd_.get(), out.data() + total, out.size() - total,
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

void SampleFile::ReadExactly(std::uint64_t offset, std::span<std::byte> out) const {
  const std::size_t got = ReadSome(offset, out);
  if (got < out.size()) {
    throw IoError(io_code::kReadBeyondEnd, kReading, name_,
                  "the file holds " + CountOfBytes(Size()) + "; bytes " + std::to_string(offset) +
                      " to " + std::to_string(offset + out.size() - 1) + " were asked for");
  }
}

std::uint64_t SampleFile::FindMarker(std::string_view marker) const {
  const auto buffer = std::make_unique_for_overwrite<std::byte[]>(kBlockSize);
  const auto read_at = [this](std::uint64_t offset, std::span<std::byte> out) { return ReadSome(offset, out); };
  if (const auto found = FindFirst(marker, read_at, {buffer.get(), kBlockSize})) return *found;
  throw IoError(io_code::kReadBeyondEnd, kReading, name_,
                "no \"" + std::string(marker) + "\" marker in the file");
}

void SampleFile::Close() {
  if (const int err = fd_.Close()) ThrowSystemError(err, "cannot close", name_);
}

}  // namespace orvatel
