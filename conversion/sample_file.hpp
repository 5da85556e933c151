#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "file_io.hpp"
#include "file_name.hpp"
#include "open_file.hpp"

namespace orvatel {

// A sample file opened for reading only; it is never modified. Where the
// platform has share modes, nobody else may write it while it is open.
class SampleFile {
 public:
  // Opens an existing regular file. Raises code 2 for a missing file, 3 for a
  // missing directory on the path, 5 for a directory or another non-regular
  // file, 32 while another program claims it for writing (file_io::Claim).
  static SampleFile Open(const FileName& name);

  // The name for messages.
  const std::string& name() const noexcept { return file_.name(); }
  NativeHandle handle() const noexcept { return file_.handle(); }
  // What its handle says of it now: which file it is, its size and when it last
  // changed, where the platform can tell.
  file_io::FileFacts Facts() const;

  // Current length in bytes.
  std::uint64_t Size() const { return file_.Size(); }

  // Reads up to out.size() bytes at offset; fewer only at the end of the file.
  std::size_t ReadSome(std::uint64_t offset, std::span<std::byte> out) const { return file_.ReadSome(offset, out); }
  // Reads exactly out.size() bytes at offset, or raises code 100.
  void ReadExactly(std::uint64_t offset, std::span<std::byte> out) const;

  // Offset of the first occurrence of marker counted from offset 0; raises code
  // 100 when the file holds none.
  std::uint64_t FindMarker(std::string_view marker) const;
  // The same without the failure, for a caller that raises it later.
  std::optional<std::uint64_t> FindMarkerIfAny(std::string_view marker) const;
  // Code 100 for a marker the file does not hold.
  [[noreturn]] void ThrowMissingMarker(std::string_view marker) const;

  // A block of memory to read the file through (kBlockSize bytes), the same for
  // every search and copy of this file: allocating one each time costs more
  // than reading a small file.
  std::span<std::byte> Block() const;

  // Code 32 when its size or the time of its last change is no longer what it
  // was when it was opened: another program wrote it meanwhile, and what was
  // read of it belongs to no one version of the file.
  void ThrowIfChangedSinceOpened() const;

  // Checked close.
  void Close() { file_.Close(); }

 private:
  SampleFile(OpenFile file, const file_io::FileFacts& opened) : file_(std::move(file)), opened_(opened) {}

  OpenFile file_;
  file_io::FileFacts opened_;
  mutable std::unique_ptr<std::byte[]> block_;
};

}  // namespace orvatel
