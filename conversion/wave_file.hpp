#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "file_name.hpp"
#include "open_file.hpp"

namespace orvatel {

class SampleFile;

// The WAVE file being written, opened for reading and writing.
class OutputFile {
 public:
  // Opens or creates name, for a WAVE file of size bytes, and empties it. Refused
  // before one byte of it changes: with code 32 a name that designates the
  // sample file (by any path: a link, another spelling, a bind or overlay
  // mount), the program's standard output or error, or a file another program
  // claims; with 101 a size past the file-size limit or the room free; with 5 a
  // link to nothing; with the system's code a device, FIFO or socket. A missing
  // directory raises code 3.
  static OutputFile Create(const FileName& name, const SampleFile& sample, std::uint64_t size);

  // The name for messages.
  const std::string& name() const noexcept { return file_.name(); }
  NativeHandle handle() const noexcept { return file_.handle(); }

  // Writes all of bytes at offset; a failed or short write raises its code
  // (101 when the device is full or nothing more can be stored).
  void WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) { file_.WriteAll(offset, bytes); }
  // Reads exactly out.size() bytes at offset, or raises code 100.
  void ReadExactly(std::uint64_t offset, std::span<std::byte> out) const;
  // Current length in bytes.
  std::uint64_t Size() const { return file_.Size(); }
  // Checked close: a write failure that only shows now is still reported.
  void Close() { file_.Close(); }

 private:
  explicit OutputFile(OpenFile file) : file_(std::move(file)) {}

  OpenFile file_;
};

}  // namespace orvatel
