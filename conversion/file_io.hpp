#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "file_handle.hpp"
#include "file_name.hpp"

// The few file operations that each platform gives the conversion core
// (posix/file_io_posix.cpp, windows/file_io_windows.cpp). Each returns 0 or the
// system's own error number and raises nothing: the loops over them and the
// I/O errors with their words and explanations live once, in open_file.cpp,
// sample_file.cpp and output_file.cpp.
namespace orvatel::file_io {

// Which file a handle designates, whatever name reached it: a device or volume
// and the file's number on it.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// When a file's bytes last changed, as finely as its file system keeps it.
struct FileTime {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};

// What a name or a handle designates. Only a regular file is ever opened for
// reading or writing; for anything else the handle only tells what it is.
enum class FileKind {
  Regular,          // a file on a disk
  Folder,
  Fifo,
  Socket,
  CharacterDevice,
  BlockDevice,
  Device,           // a device that the platform names no further
  LinkToNothing,    // a symbolic link whose target does not exist
  Other,
};

// What the core needs to know of an open file.
struct FileFacts {
  FileKind kind = FileKind::Other;
  std::uint64_t size = 0;                 // its length, for a regular file
  std::optional<FileIdentity> identity;   // unknown where the platform cannot tell
  std::optional<FileTime> modified;       // likewise
  // It lies on a file system that shows the files of other file systems (an
  // overlay), under an identity that need not be the one they have there.
  bool layered = false;

  bool regular() const noexcept { return kind == FileKind::Regular; }
};

// How much a new file of the output's name may hold, where the system tells.
struct Room {
  std::optional<std::uint64_t> file_size_limit;  // the process's limit on any file it writes
  // Bytes free for this user on the output's file system, counting those that
  // emptying an existing output gives back; unknown where a file's length says
  // little of the room it takes (blocks shared or compressed).
  std::optional<std::uint64_t> free_bytes;
  std::uint64_t allocation_unit = 1;  // files take room in whole units of this many bytes
};

// The streams of the process that a file can stand behind.
enum class StandardStream { Output, Error };

// Opening never acts on what is no regular file: a device, a FIFO or a socket
// is not opened for reading or writing at all (a serial port's open can reset
// the board behind it, and a FIFO's open lets a writer waiting on it go on),
// and the handle given back for it only tells, through Inspect, what it is. What
// the handle tells is what was opened: no name is asked first and opened after.

// Opens an existing file for reading only; a directory is refused. Where the
// platform has share modes, nobody may write the file while it stays open.
int OpenForReading(const FileName& name, FileHandle& file) noexcept;
// Opens a file for reading and writing, creating it if it is missing and leaving
// what it holds. Opening never waits, and never creates a file through a
// symbolic link: a link whose target does not exist gives a handle of kind
// LinkToNothing.
int OpenForWriting(const FileName& name, FileHandle& file) noexcept;

// What name designates when the platform keeps it for a device whatever exists
// there, so that it is refused before anything is opened: on Windows the
// names CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9, LPT1 to LPT9 in any
// folder, case and with any extension (nul.wav, NUL:, con:x.wav), and every
// path of the device namespace that is no path on a drive (\\.\COM10). POSIX
// keeps no such names.
std::optional<FileKind> DeviceKind(const FileName& name) noexcept;

int Inspect(NativeHandle file, FileFacts& facts) noexcept;
int SizeOf(NativeHandle file, std::uint64_t& size) noexcept;
// What the file behind a standard stream is; kind Other when none is there.
int InspectStandardStream(StandardStream stream, FileFacts& facts) noexcept;

// Claims the open file for this run, as Windows' share modes do when it opens
// one: while the run holds a claim for reading, nobody may claim the file for
// writing; while it holds one for writing, nobody else may claim it at all.
// False when another program's claim stands in the way. Where the system keeps
// no claims, or the opening made them, it claims nothing and says true.
enum class ClaimFor { Reading, Writing };
bool Claim(NativeHandle file, ClaimFor purpose) noexcept;

// How much a file written under name can hold, where the system tells; asked
// before the name is opened, so it opens nothing.
Room RoomFor(const FileName& name) noexcept;

// One read or write at an absolute offset, which may move fewer bytes than asked;
// got is 0 at the end of the file, put is 0 when the device stores no more.
int ReadAt(NativeHandle file, std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept;
int WriteAt(NativeHandle file, std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept;

// Cuts the file to no bytes at all.
int Empty(NativeHandle file) noexcept;

}  // namespace orvatel::file_io
