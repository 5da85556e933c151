#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "file_handle.hpp"
#include "file_name.hpp"

namespace orvatel {

class SampleFile;

// The WAVE file being written, opened for reading and writing.
class OutputFile {
 public:
  // Opens or creates name and empties it. A name that designates the sample file
  // (by any path: a link, another spelling) is refused with code 32 before one
  // byte of it changes. A missing directory raises code 3.
  static OutputFile Create(const FileName& name, const SampleFile& sample);

  // The name for messages.
  const std::string& name() const noexcept { return name_; }
  NativeHandle handle() const noexcept { return handle_.get(); }

  // Writes all of bytes at offset; a failed or short write raises its code
  // (101 when the device is full or nothing more can be stored).
  void WriteAt(std::uint64_t offset, std::span<const std::byte> bytes);
  // Reads exactly out.size() bytes at offset, or raises code 100.
  void ReadAt(std::uint64_t offset, std::span<std::byte> out) const;
  // Current length in bytes.
  std::uint64_t Size() const;
  // Checked close: a write failure that only shows now is still reported.
  void Close();

 private:
  OutputFile(std::string name, FileHandle handle) : name_(std::move(name)), handle_(std::move(handle)) {}

  std::string name_;
  FileHandle handle_;
};

}  // namespace orvatel
