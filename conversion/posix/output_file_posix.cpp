#include "output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "file_identity.hpp"
#include "io_error.hpp"
#include "sample_file.hpp"

namespace orvatel {
namespace {

constexpr const char* kCreating = "cannot create";
constexpr const char* kWriting = "cannot write";
constexpr const char* kReading = "cannot read";

}  // namespace

// POSIX has no share modes: the sample file is recognised by its identity, whatever
// name reached it, before the output is emptied.
OutputFile OutputFile::Create(const FileName& file_name, const SampleFile& sample) {
  const std::string name = DisplayName(file_name);
  const std::optional<FileIdentity> sample_identity = IdentityOf(sample.handle());
  if (!sample_identity) ThrowSystemError(errno, kReading, sample.name());
  // No O_TRUNC: the file is emptied only once it is known not to be the sample
  // file. O_NONBLOCK keeps a FIFO from blocking the open; writes to it fail later.
  FileHandle fd(::open(file_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
  if (!fd.is_open()) {
    const int err = errno;
    // With O_CREAT, ENOENT can only mean that a directory on the path is missing.
    if (err == ENOENT) throw IoError(io_code::kInvalidFilename, kCreating, name, std::strerror(err));
    ThrowSystemError(err, kCreating, name);
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowSystemError(errno, kCreating, name);

  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) ThrowSystemError(errno, kCreating, name);
  if (FileIdentity{info.st_dev, info.st_ino} == *sample_identity) {
    throw IoError(io_code::kSharingViolation, kCreating, name, "it is the sample file itself");
  }
  // An empty file is left alone: truncating it changes nothing, but on ext4 it marks
  // the file as replaced, and closing it then forces the whole output to disk.
  if (S_ISREG(info.st_mode) && info.st_size != 0 && ::ftruncate(fd.get(), 0) != 0) {
    ThrowSystemError(errno, kCreating, name);
  }
  return OutputFile(name, std::move(fd));
}

void OutputFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(handle(), bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(errno, kWriting, name_);
    }
    if (put == 0) throw IoError(io_code::kDiskFull, kWriting, name_, "the device stored no more bytes");
    done += static_cast<std::size_t>(put);
  }
}

void OutputFile::ReadAt(std::uint64_t offset, std::span<std::byte> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(handle(), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(errno, kReading, name_);
    }
    if (got == 0) {
      throw IoError(io_code::kReadBeyondEnd, kReading, name_,
                    "the file holds " + CountOfBytes(Size()));
    }
    done += static_cast<std::size_t>(got);
  }
}

std::uint64_t OutputFile::Size() const {
  struct stat info {};
  if (::fstat(handle(), &info) != 0) ThrowSystemError(errno, kReading, name_);
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace orvatel
