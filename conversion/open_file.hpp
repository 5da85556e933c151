#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "file_system.hpp"
#include "io_code.hpp"

namespace orvatel {

// An open file with the name that messages give it: the loops of reads at an
// offset over its single calls, and the I/O errors they raise. The sample file
// and the WAVE file are one each.
class OpenFile {
 public:
  const std::string& name() const noexcept { return name_; }
  File& file() const noexcept { return *file_; }

  // What the file says of itself now: which file it is, its size and when it
  // last changed, where the platform can tell.
  FileFacts Facts() const;
  // Current length in bytes.
  std::uint64_t Size() const { return Facts().size; }
  // Reads up to out.size() bytes at offset; fewer only at the end of the file.
  [[nodiscard]] std::size_t ReadSome(std::uint64_t offset, std::span<std::byte> out) const;
  // Reads exactly out.size() bytes at offset, or raises code 100.
  void ReadExactly(std::uint64_t offset, std::span<std::byte> out) const;
  // Checked close: a write failure that only shows now is still reported.
  void Close();

 protected:
  OpenFile(std::string name, std::unique_ptr<File> file) : name_(std::move(name)), file_(std::move(file)) {}

  // Opens name for purpose, raising the I/O error of a failed open; what it
  // opened may still be no regular file. The error's place is the caller's.
  static std::unique_ptr<File> Opened(FileSystem& files, const FileName& name, OpenPurpose purpose,
                                      const char* source = __builtin_FILE(), unsigned line = __builtin_LINE());
  // The facts of a file just opened, for the action of the open.
  static FileFacts FactsOf(File& file, IoAction action, const std::string& name);

 private:
  std::string name_;
  std::unique_ptr<File> file_;
};

}  // namespace orvatel
