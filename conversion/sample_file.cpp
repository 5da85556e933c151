#include "sample_file.hpp"

#include "block_size.hpp"
#include "io_error.hpp"
#include "marker_search.hpp"

namespace orvatel {
namespace {

// A device, a pipe or a socket is no sample file, and reading it could wait forever.
[[noreturn]] void RefuseNotARegularFile(const FileName& name) {
  throw IoError(io_code::kAccessDenied, io_action::kOpening, DisplayName(name), "not a regular file");
}

}  // namespace

SampleFile SampleFile::Open(const FileName& name) {
  // A name kept for a device is refused before anything is opened: opening a
  // device can already act on it (a serial port's open can reset the board
  // behind it). Anything else that is no regular file is never opened for
  // reading (file_io.hpp), and refused once its handle says what it is.
  if (file_io::DeviceKind(name)) RefuseNotARegularFile(name);
  FileHandle handle;
  if (const int error = file_io::OpenForReading(name, handle)) {
    ThrowOpenFailure(error, io_action::kOpening, name, OpenPurpose::Reading);
  }
  file_io::FileFacts facts;
  if (const int error = file_io::Inspect(handle.get(), facts)) {
    ThrowSystemError(error, SystemCall::Other, io_action::kOpening, DisplayName(name));
  }
  if (!facts.regular()) RefuseNotARegularFile(name);
  if (!file_io::Claim(handle.get(), file_io::ClaimFor::Reading)) {
    throw IoError(io_code::kSharingViolation, io_action::kOpening, DisplayName(name),
                  "another program is writing it");
  }
  return SampleFile(OpenFile(DisplayName(name), std::move(handle)), facts);
}

void SampleFile::ThrowIfChangedSinceOpened() const {
  const file_io::FileFacts now = Facts();
  if (now.size != opened_.size) {
    throw IoError(io_code::kSharingViolation, io_action::kReading, name(),
                  "it changed while it was read: it held " + CountOfBytes(opened_.size) + ", now " +
                      CountOfBytes(now.size));
  }
  if (now.modified != opened_.modified) {
    throw IoError(io_code::kSharingViolation, io_action::kReading, name(),
                  "it changed while it was read: it was written to meanwhile");
  }
}

file_io::FileFacts SampleFile::Facts() const {
  file_io::FileFacts facts;
  if (const int error = file_io::Inspect(handle(), facts)) {
    ThrowSystemError(error, SystemCall::Other, io_action::kReading, name());
  }
  return facts;
}

void SampleFile::ReadExactly(std::uint64_t offset, std::span<std::byte> out) const {
  const std::size_t got = ReadSome(offset, out);
  if (got < out.size()) {
    throw IoError(io_code::kReadBeyondEnd, io_action::kReading, name(),
                  "the file holds " + CountOfBytes(Size()) + "; bytes " + std::to_string(offset) + " to " +
                      std::to_string(offset + out.size() - 1) + " were asked for");
  }
}

std::span<std::byte> SampleFile::Block() const {
  if (!block_) block_ = NewBlock();
  return {block_.get(), kBlockSize};
}

std::uint64_t SampleFile::FindMarker(std::string_view marker) const {
  if (const auto found = FindMarkerIfAny(marker)) return *found;
  ThrowMissingMarker(marker);
}

std::optional<std::uint64_t> SampleFile::FindMarkerIfAny(std::string_view marker) const {
  const auto read_at = [this](std::uint64_t offset, std::span<std::byte> out) { return ReadSome(offset, out); };
  return FindFirst(marker, read_at, Block());
}

void SampleFile::ThrowMissingMarker(std::string_view marker) const {
  throw IoError(io_code::kReadBeyondEnd, io_action::kReading, name(),
                "no \"" + std::string(marker) + "\" marker in the file");
}

}  // namespace orvatel
