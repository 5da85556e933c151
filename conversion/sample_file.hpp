#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "file_descriptor.hpp"
#include "file_identity.hpp"

namespace orvatel {

// A sample file opened for reading only; it is never modified.
class SampleFile {
 public:
  // Opens an existing regular file. Raises code 2 for a missing file, 3 for a
  // missing directory on the path, 5 for a directory or another non-regular file.
  static SampleFile Open(const std::string& name);

  const std::string& name() const noexcept { return name_; }
  int fd() const noexcept { return fd_.get(); }
  FileIdentity identity() const noexcept { return identity_; }

  // Current length in bytes.
  std::uint64_t Size() const;

  // Reads up to out.size() bytes at offset; fewer only at the end of the file.
  std::size_t ReadSome(std::uint64_t offset, std::span<std::byte> out) const;
  // Reads exactly out.size() bytes at offset, or raises code 100.
  void ReadExactly(std::uint64_t offset, std::span<std::byte> out) const;

  // Offset of the first occurrence of marker counted from offset 0; raises code
  // 100 when the file holds none.
  std::uint64_t FindMarker(std::string_view marker) const;

  // Checked close.
  void Close();

 private:
  SampleFile(std::string name, FileDescriptor fd, FileIdentity identity)
      : name_(std::move(name)), fd_(std::move(fd)), identity_(identity) {}

  std::string name_;
  FileDescriptor fd_;
  FileIdentity identity_;
};

}  // namespace orvatel
