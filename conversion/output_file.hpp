#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "file_descriptor.hpp"
#include "file_identity.hpp"

namespace orvatel {

// The WAVE file being written, opened for reading and writing.
class OutputFile {
 public:
  // Opens or creates name and empties it. A name that designates the protected
  // file (by any path: a link, another spelling) is refused with code 32 before
  // one byte of it changes. A missing directory raises code 3.
  static OutputFile Create(const std::string& name, FileIdentity protected_file);

  const std::string& name() const noexcept { return name_; }
  int fd() const noexcept { return fd_.get(); }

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
  OutputFile(std::string name, FileDescriptor fd) : name_(std::move(name)), fd_(std::move(fd)) {}

  std::string name_;
  FileDescriptor fd_;
};

}  // namespace orvatel
