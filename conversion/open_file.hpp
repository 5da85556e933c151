#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "file_handle.hpp"
#include "file_name.hpp"
#include "system_error.hpp"

namespace orvatel {

// An open file with the name that messages give it: the loops of reads and
// writes at an offset over the platform's single calls, and the I/O errors they
// raise. The sample file and the output file are built on it.
class OpenFile {
 public:
  OpenFile(std::string name, FileHandle handle) : name_(std::move(name)), handle_(std::move(handle)) {}

  const std::string& name() const noexcept { return name_; }
  NativeHandle handle() const noexcept { return handle_.get(); }

  // Current length in bytes.
  std::uint64_t Size() const;
  // Reads up to out.size() bytes at offset; fewer only at the end of the file.
  std::size_t ReadSome(std::uint64_t offset, std::span<std::byte> out) const;
  // Writes all of bytes at offset; a device that stores no more raises code 101.
  void WriteAll(std::uint64_t offset, std::span<const std::byte> bytes);
  // Checked close: a write failure that only shows now is still reported.
  void Close();

 private:
  std::string name_;
  FileHandle handle_;
};

// Raises the I/O error for a failed open of name, for an OpenFile to be.
[[noreturn]] void ThrowOpenFailure(int error, const char* action, const FileName& name, OpenPurpose purpose,
                                   const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());

}  // namespace orvatel
