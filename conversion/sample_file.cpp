#include "sample_file.hpp"

#include "io_error.hpp"
#include "marker_search.hpp"

namespace orvatel {
namespace {

// A device, a pipe or a socket is no sample file, and reading it could wait forever.
[[noreturn]] void RefuseNotARegularFile(const FileName& name) {
  throw IoError(IoCode::AccessDenied, IoAction::Opening, DisplayName(name), "not a regular file");
}

}  // namespace

SampleFile SampleFile::Open(FileSystem& files, const FileName& name) {
  // A name kept for a device is refused before anything is opened: opening a
  // device can already act on it (a serial port's open can reset the board
  // behind it). Anything else that is no regular file is never opened for
  // reading (file_system.hpp), and refused once the file says what it is.
  if (files.DeviceKind(name)) RefuseNotARegularFile(name);
  std::unique_ptr<File> file = Opened(files, name, OpenPurpose::Reading);
  const FileFacts facts = FactsOf(*file, IoAction::Opening, DisplayName(name));
  if (!facts.regular()) RefuseNotARegularFile(name);
  if (!file->Claim(ClaimFor::Reading)) {
    throw IoError(IoCode::SharingViolation, IoAction::Opening, DisplayName(name), "another program is writing it");
  }
  return SampleFile(DisplayName(name), std::move(file), facts);
}

void SampleFile::ThrowIfChangedSinceOpened() const {
  const FileFacts now = Facts();
  if (now.size != opened_.size) {
    throw IoError(IoCode::SharingViolation, IoAction::Reading, name(),
                  "it changed while it was read: it held " + CountOfBytes(opened_.size) + ", now " +
                      CountOfBytes(now.size));
  }
  if (now.modified != opened_.modified) {
    throw IoError(IoCode::SharingViolation, IoAction::Reading, name(),
                  "it changed while it was read: it was written to meanwhile");
  }
}

MarkerSearch SampleFile::SearchMarkers(std::initializer_list<std::string_view> markers,
                                       std::span<std::byte> block) const {
  const auto read_at = [this](std::uint64_t offset, std::span<std::byte> out) { return ReadSome(offset, out); };
  return MarkerSearch(markers, read_at, block);
}

void SampleFile::ThrowMissingMarker(std::string_view marker) const {
  throw IoError(IoCode::ReadBeyondEnd, IoAction::Reading, name(),
                "no \"" + std::string(marker) + "\" marker in the file");
}

}  // namespace orvatel
