#include "file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system_calls.hpp"

namespace orvatel::file_io {

// Every offset and size in this layer passes through off_t; a build that lost
// the 64-bit file calls (see the top CMakeLists.txt) would cut them at 2 GiB.
static_assert(sizeof(off_t) == 8, "off_t must be 64 bits: build with _FILE_OFFSET_BITS=64");

using posix::Retried;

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

int Inspect(NativeHandle file, FileFacts& facts) noexcept {
  struct stat info {};
  if (::fstat(file, &info) != 0) return errno;
  facts.kind = KindOf(info.st_mode);
  facts.size = static_cast<std::uint64_t>(info.st_size);
  facts.identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  facts.modified = FileTime{static_cast<std::int64_t>(info.st_mtim.tv_sec),
                            static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
  facts.layered = posix::FileSystemOf(file) == posix::kOverlay;
  return 0;
}

int SizeOf(NativeHandle file, std::uint64_t& size) noexcept {
  struct stat info {};
  if (::fstat(file, &info) != 0) return errno;
  size = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int ReadAt(NativeHandle file, std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept {
  const ssize_t read = Retried([&] { return ::pread(file, out.data(), out.size(), static_cast<off_t>(offset)); });
  if (read < 0) return errno;
  got = static_cast<std::size_t>(read);
  return 0;
}

int WriteAt(NativeHandle file, std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept {
  const ssize_t written =
      Retried([&] { return ::pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset)); });
  if (written < 0) return errno;
  put = static_cast<std::size_t>(written);
  return 0;
}

int Empty(NativeHandle file) noexcept { return ::ftruncate(file, 0) == 0 ? 0 : errno; }

int Close(NativeHandle file) noexcept {
  // Linux releases the descriptor even when close reports an error, so it is
  // never retried; an interrupted close has closed it.
  return ::close(file) == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace orvatel::file_io
