// The file layer in the page, over the worker's file system (web/page/page_fs.js),
// which holds only the chosen sample files and the WAVE files the core writes:
// no devices, links or other programs, no standard streams that are files, and
// no limit on size but the memory the browser grants, which shows as a full
// disk. Reads and writes at an offset seek first: Emscripten's pread and pwrite
// take the offset's low 32 bits alone, and a signed number at that, so that
// every offset from 2 GiB on would fail.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_io.hpp"

namespace orvatel::file_io {

namespace {

int Opened(int fd, FileHandle& file) noexcept {
  file = FileHandle(fd);
  return file.is_open() ? 0 : errno;
}

int SeekTo(NativeHandle file, std::uint64_t offset) noexcept {
  return ::lseek(file, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

}  // namespace

int OpenForReading(const FileName& name, FileHandle& file) noexcept {
  return Opened(::open(name.c_str(), O_RDONLY | O_CLOEXEC), file);
}

int OpenForWriting(const FileName& name, FileHandle& file) noexcept {
  return Opened(::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666), file);
}

std::optional<FileKind> DeviceKind(const FileName& /*name*/) noexcept { return std::nullopt; }

int Inspect(NativeHandle file, FileFacts& facts) noexcept {
  struct stat info {};
  if (::fstat(file, &info) != 0) return errno;
  facts.kind = S_ISREG(info.st_mode) ? FileKind::Regular : S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
  facts.size = static_cast<std::uint64_t>(info.st_size);
  facts.identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  facts.modified = FileTime{static_cast<std::int64_t>(info.st_mtim.tv_sec),
                            static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
  return 0;
}

int InspectStandardStream(StandardStream /*stream*/, FileFacts& facts) noexcept {
  facts = FileFacts{};
  return 0;
}

int SizeOf(NativeHandle file, std::uint64_t& size) noexcept {
  struct stat info {};
  if (::fstat(file, &info) != 0) return errno;
  size = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

bool Claim(NativeHandle /*file*/, ClaimFor /*purpose*/) noexcept { return true; }

Room RoomFor(const FileName& /*name*/) noexcept { return {}; }

int ReadAt(NativeHandle file, std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept {
  if (const int error = SeekTo(file, offset)) return error;
  const ssize_t read = ::read(file, out.data(), out.size());
  if (read < 0) return errno;
  got = static_cast<std::size_t>(read);
  return 0;
}

int WriteAt(NativeHandle file, std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept {
  if (const int error = SeekTo(file, offset)) return error;
  const ssize_t written = ::write(file, bytes.data(), bytes.size());
  if (written < 0) return errno;
  put = static_cast<std::size_t>(written);
  return 0;
}

int Empty(NativeHandle file) noexcept { return ::ftruncate(file, 0) == 0 ? 0 : errno; }

int Close(NativeHandle file) noexcept { return ::close(file) == 0 ? 0 : errno; }

}  // namespace orvatel::file_io
