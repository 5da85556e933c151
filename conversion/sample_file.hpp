#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "file_system.hpp"
#include "marker_search.hpp"
#include "open_file.hpp"

namespace orvatel {

// A sample file opened for reading only; it is never modified. Where the
// platform has share modes, nobody else may write it while it is open.
class SampleFile : public OpenFile {
 public:
  // Opens an existing regular file. Raises code 2 for a missing file, 3 for a
  // missing directory on the path, 5 for a directory or another non-regular
  // file, 32 while another program claims it for writing (File::Claim).
  static SampleFile Open(FileSystem& files, const FileName& name);

  // A search for the first occurrence of each marker counted from offset 0,
  // reading through block (marker_search.hpp); it must not outlive the file.
  MarkerSearch SearchMarkers(std::initializer_list<std::string_view> markers, std::span<std::byte> block) const;
  // Code 100 for a marker the file does not hold.
  [[noreturn]] void ThrowMissingMarker(std::string_view marker) const;

  // Code 32 when its size or the time of its last change is no longer what it
  // was when it was opened: another program wrote it meanwhile, and what was
  // read of it belongs to no one version of the file.
  void ThrowIfChangedSinceOpened() const;

 private:
  SampleFile(std::string name, std::unique_ptr<File> file, const FileFacts& opened)
      : OpenFile(std::move(name), std::move(file)), opened_(opened) {}

  FileFacts opened_;
};

}  // namespace orvatel
