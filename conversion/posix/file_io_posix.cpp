#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system_calls.hpp"
#include "system_files.hpp"

// Reading, writing and asking an open file on a POSIX system (Linux).
namespace orvatel {

// Every offset and size in this layer passes through off_t; a build that lost
// the 64-bit file calls (see the top CMakeLists.txt) would cut them at 2 GiB.
static_assert(sizeof(off_t) == 8, "off_t must be 64 bits: build with _FILE_OFFSET_BITS=64");

using posix::Retried;
using posix::SystemErrorNow;

namespace {

FileKind KindOf(mode_t mode) noexcept {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  if (S_ISCHR(mode)) return FileKind::CharacterDevice;
  if (S_ISBLK(mode)) return FileKind::BlockDevice;
  if (S_ISLNK(mode)) return FileKind::LinkToNothing;  // only a link that leads nowhere is ever opened itself
  return FileKind::Other;
}

}  // namespace

ErrorNumber posix::InspectDescriptor(int fd, FileFacts& facts) noexcept {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return SystemErrorNow();
  facts.kind = KindOf(info.st_mode);
  facts.size = static_cast<std::uint64_t>(info.st_size);
  facts.identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  facts.modified = FileTime{static_cast<std::int64_t>(info.st_mtim.tv_sec),
                            static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
  facts.layered = posix::FileSystemOf(fd) == posix::kOverlay;
  return {};
}

ErrorNumber SystemFile::Inspect(FileFacts& facts) noexcept { return posix::InspectDescriptor(handle_, facts); }

ErrorNumber SystemFile::ReadAt(std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept {
  const ssize_t read = Retried([&] { return ::pread(handle_, out.data(), out.size(), static_cast<off_t>(offset)); });
  if (read < 0) return SystemErrorNow();
  got = static_cast<std::size_t>(read);
  return {};
}

ErrorNumber SystemFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept {
  const ssize_t written =
      Retried([&] { return ::pwrite(handle_, bytes.data(), bytes.size(), static_cast<off_t>(offset)); });
  if (written < 0) return SystemErrorNow();
  put = static_cast<std::size_t>(written);
  return {};
}

ErrorNumber SystemFile::Empty() noexcept { return ::ftruncate(handle_, 0) == 0 ? ErrorNumber() : SystemErrorNow(); }

bool SystemFile::Claim(ClaimFor purpose) noexcept {
  // flock's claims belong to the open file, as a share mode does on Windows: two
  // opens of one file in one program conflict too. Where the file system keeps
  // none (ENOLCK, EOPNOTSUPP), there is nothing to hold.
  const int operation = (purpose == ClaimFor::Reading ? LOCK_SH : LOCK_EX) | LOCK_NB;
  return Retried([&] { return ::flock(handle_, operation); }) == 0 || errno != EWOULDBLOCK;
}

ErrorNumber SystemFile::Close() noexcept {
  if (!is_open()) return {};
  // Linux releases the descriptor even when close reports an error, so it is
  // never retried; an interrupted close has closed it.
  const int closed = ::close(std::exchange(handle_, kNoHandle));
  return closed == 0 || errno == EINTR ? ErrorNumber() : SystemErrorNow();
}

}  // namespace orvatel
