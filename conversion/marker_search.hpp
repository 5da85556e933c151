#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orvatel {

// Offset of the first occurrence of marker (not empty) in block, if any, in
// time linear in the block whatever it holds.
std::optional<std::size_t> FindInBlock(std::span<const std::byte> block, std::string_view marker) noexcept;

// Reads up to out.size() bytes at offset; returns how many it read, 0 at the end.
using PositionedReader = std::function<std::size_t(std::uint64_t offset, std::span<std::byte> out)>;

// Finds the first occurrence of each of a few markers in the byte stream
// read_at delivers, counted from offset 0, reading it block by block through
// buffer (which must be longer than every marker). Each block read is searched
// for every marker not yet found, so a later Find reads on from where the
// earlier ones stopped instead of from the start. Gives the same answers as
// trying every offset in turn.
class MarkerSearch {
 public:
  MarkerSearch(std::initializer_list<std::string_view> markers, PositionedReader read_at, std::span<std::byte> buffer);

  // marker is one of those the search was made with.
  std::optional<std::uint64_t> Find(std::string_view marker);

 private:
  struct Sighting {
    std::string_view marker;
    std::optional<std::uint64_t> at;
  };

  std::vector<Sighting> sightings_;
  PositionedReader read_at_;
  std::span<std::byte> buffer_;
  std::size_t carry_ = 0;
  // No marker not yet found starts before searched_; ended_ once read_at gave 0.
  std::uint64_t searched_ = 0;
  bool ended_ = false;
};

}  // namespace orvatel
