#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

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

// What the core needs to know of an open file.
struct FileFacts {
  bool regular = false;                   // a file on a disk, not a device, pipe or socket
  std::uint64_t size = 0;                 // its length, for a regular file
  std::optional<FileIdentity> identity;   // unknown where the platform cannot tell
  std::optional<FileTime> modified;       // likewise
};

// Opens an existing file for reading only; a directory is refused. Where the
// platform has share modes, nobody may write the file while it stays open.
int OpenForReading(const FileName& name, FileHandle& file) noexcept;
// Opens a file for reading and writing, creating it if it is missing and leaving
// what it holds. Opening never waits, not even for a FIFO without a reader.
int OpenForWriting(const FileName& name, FileHandle& file) noexcept;

// What name designates when it is no file to read or write: "a FIFO", "a
// socket", "a character device" or "a block device" on POSIX, where the file
// system tells; "a device" on Windows for the names it keeps for its devices
// wherever they stand and whatever exists there (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM1 to COM9, LPT1 to LPT9, in any case and with any extension:
// nul.wav, NUL:, con:x.wav). Nothing for a file, a folder or a name that does
// not exist. Asked of both names before either is opened: opening a device can
// already act on it (a serial port's open can reset the board behind it).
std::optional<std::string_view> DeviceKind(const FileName& name) noexcept;

int Inspect(NativeHandle file, FileFacts& facts) noexcept;
int SizeOf(NativeHandle file, std::uint64_t& size) noexcept;

// One read or write at an absolute offset, which may move fewer bytes than asked;
// got is 0 at the end of the file, put is 0 when the device stores no more.
int ReadAt(NativeHandle file, std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept;
int WriteAt(NativeHandle file, std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept;

// Cuts the file to no bytes at all.
int Empty(NativeHandle file) noexcept;

}  // namespace orvatel::file_io
