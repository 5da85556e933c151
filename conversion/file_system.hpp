#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "copied_so_far.hpp"
#include "file_name.hpp"
#include "system_error.hpp"

// The files the conversion reads and writes, in the few words it needs of them:
// the system's (system_files.hpp), the page's (web/core/page_files.hpp), and the
// tests' own in memory (tests/support/memory_files.hpp). Each call returns the
// system's error number, or none, and raises nothing: the loops over the calls
// and the I/O errors with their words and explanations live once, above
// (open_file.cpp, sample_file.cpp, wave_file.cpp).
namespace orvatel {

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

// What a name or an open file designates. Only a regular file is ever opened
// for reading or writing; for anything else the open file only tells what it is.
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

// What the conversion needs to know of an open file.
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

// Claims an open file for this run, as Windows' share modes do when it opens
// one: while the run holds a claim for reading, nobody may claim the file for
// writing; while it holds one for writing, nobody else may claim it at all.
enum class ClaimFor { Reading, Writing };

// Bytes of one file to copy into another: from offset `from` of the one to its
// end, but no more than `limit` bytes, to offset `to` of the other.
struct CopyPlan {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  std::uint64_t limit = 0;
};

// An open file. Destruction closes it without checking, for the paths that are
// already failing; Close() is the checked close for the others.
class File {
 public:
  virtual ~File() = default;

  virtual ErrorNumber Inspect(FileFacts& facts) noexcept = 0;
  // One read or write at an absolute offset, which may move fewer bytes than
  // asked; got is 0 at the end of the file, put is 0 when the device stores no more.
  virtual ErrorNumber ReadAt(std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept = 0;
  virtual ErrorNumber WriteAt(std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept = 0;
  // Cuts the file to no bytes at all.
  virtual ErrorNumber Empty() noexcept = 0;
  // False when another program's claim stands in the way. Where the system
  // keeps no claims, or the opening made them, it claims nothing and says true.
  virtual bool Claim(ClaimFor purpose) noexcept = 0;
  // Copies the bytes of the plan from this file into `to`, a file of the same
  // system, inside that system, without passing them through the program;
  // copied_so_far hears the count after each step. None when it copied all
  // there was up to the limit; else the reason it stopped, with `copied` bytes
  // moved, and the copy through memory carries on from there.
  virtual ErrorNumber CopyInsideTo(File& to, const CopyPlan& plan, const CopiedSoFar& copied_so_far,
                                   std::uint64_t& copied) = 0;
  virtual ErrorNumber Close() noexcept = 0;
};

// Opening never acts on what is no regular file: a device, a FIFO or a socket
// is not opened for reading or writing at all (a serial port's open can reset
// the board behind it, and a FIFO's open lets a writer waiting on it go on),
// and the file given back for it only tells, through Inspect, what it is. What
// the file tells is what was opened: no name is asked first and opened after.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What name designates when the platform keeps it for a device whatever
  // exists there, so that it is refused before anything is opened: on Windows
  // the names CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9, LPT1 to LPT9 in
  // any folder, case and with any extension, and every path of the device
  // namespace that is no path on a drive (\\.\COM10).
  virtual std::optional<FileKind> DeviceKind(const FileName& name) noexcept = 0;
  // Opens an existing file for reading only; a directory is refused. Where the
  // platform has share modes, nobody may write the file while it stays open.
  virtual ErrorNumber OpenForReading(const FileName& name, std::unique_ptr<File>& file) noexcept = 0;
  // Opens a file for reading and writing, creating it if it is missing and
  // leaving what it holds. Opening never waits, and never creates a file through
  // a symbolic link: a link whose target does not exist gives a file of kind
  // LinkToNothing.
  virtual ErrorNumber OpenForWriting(const FileName& name, std::unique_ptr<File>& file) noexcept = 0;
  // How much a file written under name can hold; asked before the name is
  // opened, so it opens nothing.
  virtual Room RoomFor(const FileName& name) noexcept = 0;
  // What the file behind a standard stream is; kind Other when none is there.
  virtual ErrorNumber InspectStandardStream(StandardStream stream, FileFacts& facts) noexcept = 0;
};

}  // namespace orvatel
