#include "sample_file.hpp"

#include "block_size.hpp"
#include "io_error.hpp"
#include "marker_search.hpp"

namespace orvatel {

void SampleFile::ReadExactly(std::uint64_t offset, std::span<std::byte> out) const {
  const std::size_t got = ReadSome(offset, out);
  if (got < out.size()) {
    throw IoError(io_code::kReadBeyondEnd, "cannot read", name_,
                  "the file holds " + CountOfBytes(Size()) + "; bytes " + std::to_string(offset) +
                      " to " + std::to_string(offset + out.size() - 1) + " were asked for");
  }
}

std::span<std::byte> SampleFile::Block() const {
  if (!block_) block_ = NewBlock();
  return {block_.get(), kBlockSize};
}

std::uint64_t SampleFile::FindMarker(std::string_view marker) const {
  const auto read_at = [this](std::uint64_t offset, std::span<std::byte> out) { return ReadSome(offset, out); };
  if (const auto found = FindFirst(marker, read_at, Block())) return *found;
  throw IoError(io_code::kReadBeyondEnd, "cannot read", name_,
                "no \"" + std::string(marker) + "\" marker in the file");
}

void SampleFile::Close() {
  if (const int error = handle_.Close()) ThrowSystemError(error, "cannot close", name_);
}

}  // namespace orvatel
