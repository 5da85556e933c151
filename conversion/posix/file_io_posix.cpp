#include "file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvatel::file_io {

// Every offset and size in this layer passes through off_t; a build that lost
// the 64-bit file calls (see the top CMakeLists.txt) would cut them at 2 GiB.
static_assert(sizeof(off_t) == 8, "off_t must be 64 bits: build with _FILE_OFFSET_BITS=64");

namespace {

// Runs a system call again for as long as a signal interrupts it.
template <typename Call>
auto Retried(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace

int OpenForReading(const FileName& name, FileHandle& file) noexcept {
  // O_NONBLOCK keeps a FIFO from blocking the open; the caller refuses it.
  file = FileHandle(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.is_open()) return errno;
  // A directory opens for reading here; it is refused as opening it for writing is.
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? EISDIR : 0;
}

int OpenForWriting(const FileName& name, FileHandle& file) noexcept {
  // No O_TRUNC: the caller empties the file once it knows it may. O_NONBLOCK keeps
  // a FIFO without a reader from blocking the open; it is dropped at once after.
  file = FileHandle(::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
  if (!file.is_open()) return errno;
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  return 0;
}

std::optional<std::string_view> DeviceKind(const FileName& name) noexcept {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return std::nullopt;
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  if (S_ISCHR(info.st_mode)) return "a character device";
  if (S_ISBLK(info.st_mode)) return "a block device";
  return std::nullopt;
}

int Inspect(NativeHandle file, FileFacts& facts) noexcept {
  struct stat info {};
  if (::fstat(file, &info) != 0) return errno;
  facts.regular = S_ISREG(info.st_mode);
  facts.size = static_cast<std::uint64_t>(info.st_size);
  facts.identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  facts.modified = FileTime{static_cast<std::int64_t>(info.st_mtim.tv_sec),
                            static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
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
