#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "system_calls.hpp"
#include "system_files.hpp"

// Opening files, and what is asked before, on a POSIX system with /proc and
// file-size limits (Linux). The page has its own files (web/core/page_files.hpp).
namespace orvatel {

using posix::Retried;

namespace {

// Those where a file's bytes need not take room of their own: they share blocks
// between files (a copy inside the kernel can share every block of the sample)
// or compress them.
constexpr unsigned long kSharingFileSystems[] = {
    0x9123683e,  // btrfs
    0x58465342,  // XFS
    0x2fc12fc1,  // ZFS
    0xca451a4e,  // bcachefs
};

// The result of opening what a name designates: a handle for reading or writing
// when it is a regular file, else the handle that only tells what it is.
//
// A name is opened with O_PATH first, which acts on nothing it reaches (a
// device, a FIFO), and the file it reached is asked what it is; a regular file
// is then opened again through that handle, in /proc/self/fd, so that what is
// opened is what was asked, whatever the name designates by then.
int OpenWhatIsThere(const FileName& name, int flags, std::unique_ptr<SystemFile>& file) noexcept {
  auto path = std::make_unique<SystemFile>(::open(name.c_str(), O_PATH | O_CLOEXEC));
  if (!path->is_open()) return errno;
  struct stat info {};
  if (::fstat(path->handle(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) {
    file = std::move(path);
    return 0;
  }
  const std::string again = "/proc/self/fd/" + std::to_string(path->handle());
  file = std::make_unique<SystemFile>(Retried([&] { return ::open(again.c_str(), flags | O_CLOEXEC | O_NOCTTY); }));
  if (file->is_open()) return 0;
  if (errno != ENOENT) return errno;
  // Without /proc the name is opened once more, and what it designates then must
  // be the file that was asked about. (A FIFO swapped in between would then be
  // opened after all, without blocking: O_NONBLOCK.)
  file = std::make_unique<SystemFile>(::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file->is_open()) return errno;
  struct stat opened {};
  if (::fstat(file->handle(), &opened) != 0) return errno;
  if (opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) return EAGAIN;
  const int status = ::fcntl(file->handle(), F_GETFL);
  if (status < 0 || ::fcntl(file->handle(), F_SETFL, status & ~O_NONBLOCK) != 0) return errno;
  return 0;
}

// The file of a successful open, or the error number of a failed one.
ErrorNumber Opened(int error, std::unique_ptr<SystemFile>& opened, std::unique_ptr<File>& file) noexcept {
  if (error == 0) file = std::move(opened);
  return ErrorNumber(error);
}

int OpenForWritingAt(const FileName& name, std::unique_ptr<SystemFile>& file) noexcept {
  // No O_TRUNC: the caller empties the file once it knows it may. A file that
  // does not exist is made with O_EXCL, which makes a new regular file or
  // nothing: never one through a link, and never opens what was there.
  // Whatever is there is opened as a file that exists. A few rounds, for a name
  // that comes and goes in between.
  for (int round = 0; round < 4; ++round) {
    file = std::make_unique<SystemFile>(
        Retried([&] { return ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666); }));
    if (file->is_open()) return 0;
    if (errno != EEXIST) return errno;
    const int error = OpenWhatIsThere(name, O_RDWR, file);
    if (error != ENOENT) return error;
    // Something is there that leads nowhere: a link to nothing, or a file that
    // was just removed.
    auto link = std::make_unique<SystemFile>(::open(name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (link->is_open() && ::fstat(link->handle(), &info) == 0 && S_ISLNK(info.st_mode)) {
      file = std::move(link);
      return 0;
    }
  }
  return EAGAIN;
}

// The room on the file system of place, which holds given_back bytes of the output already.
Room RoomOn(const SystemFile& place, Room room, std::uint64_t given_back) noexcept {
  if (!place.is_open()) return room;
  const unsigned long file_system = posix::FileSystemOf(place.handle());
  for (const unsigned long sharing : kSharingFileSystems) {
    if (file_system == sharing) return room;
  }
  struct statvfs space {};
  if (::fstatvfs(place.handle(), &space) != 0 || space.f_frsize == 0) return room;
  room.allocation_unit = space.f_frsize;
  room.free_bytes = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize + given_back;
  return room;
}

}  // namespace

ErrorNumber SystemFileSystem::OpenForReading(const FileName& name, std::unique_ptr<File>& file) noexcept {
  std::unique_ptr<SystemFile> opened;
  return Opened(OpenWhatIsThere(name, O_RDONLY, opened), opened, file);
}

ErrorNumber SystemFileSystem::OpenForWriting(const FileName& name, std::unique_ptr<File>& file) noexcept {
  std::unique_ptr<SystemFile> opened;
  return Opened(OpenForWritingAt(name, opened), opened, file);
}

std::optional<FileKind> SystemFileSystem::DeviceKind(const FileName& /*name*/) noexcept { return std::nullopt; }

ErrorNumber SystemFileSystem::InspectStandardStream(StandardStream stream, FileFacts& facts) noexcept {
  const ErrorNumber error =
      posix::InspectDescriptor(stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO, facts);
  if (error != ErrorNumber(EBADF)) return error;
  facts = FileFacts{};
  return {};
}

Room SystemFileSystem::RoomFor(const FileName& name) noexcept {
  Room room;
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    room.file_size_limit = static_cast<std::uint64_t>(limit.rlim_cur);
  }
  // The room of the file system the output goes to: the existing file's, or its folder's.
  std::uint64_t given_back = 0;
  SystemFile place(::open(name.c_str(), O_PATH | O_CLOEXEC));
  if (place.is_open()) {
    // What is no file has no room to tell of: opening it will refuse it.
    struct stat info {};
    if (::fstat(place.handle(), &info) != 0 || !S_ISREG(info.st_mode)) return room;
    given_back = static_cast<std::uint64_t>(info.st_blocks) * 512;
  } else {
    const FileName folder = name.has_parent_path() ? name.parent_path() : FileName(".");
    return RoomOn(SystemFile(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), room, 0);
  }
  return RoomOn(place, room, given_back);
}

}  // namespace orvatel
