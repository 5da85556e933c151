#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "file_system.hpp"
#include "open_file.hpp"

namespace orvatel {

class SampleFile;

// The WAVE file being written, opened for reading and writing.
class WaveFile : public OpenFile {
 public:
  // Opens or creates name, for a WAVE file of size bytes, and empties it. Refused
  // before one byte of it changes: with code 32 a name that designates the
  // sample file (by any path: a link, another spelling, a bind or overlay
  // mount), the program's standard output or error, or a file another program
  // claims; with 101 a size past the file-size limit or the room free; with 5 a
  // link to nothing; with the system's code a device, FIFO or socket. A missing
  // directory raises code 3.
  static WaveFile Create(FileSystem& files, const FileName& name, const SampleFile& sample, std::uint64_t size);

  // Writes all of bytes at offset; a failed or short write raises its code
  // (101 when the device is full or nothing more can be stored).
  void WriteAll(std::uint64_t offset, std::span<const std::byte> bytes);

 private:
  using OpenFile::OpenFile;
};

}  // namespace orvatel
