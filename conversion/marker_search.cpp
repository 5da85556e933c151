#include "marker_search.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvatel {

namespace {

// Sixteen bytes handled as one value: GCC and Clang turn the operations on it
// into vector instructions on any processor that has them.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);
constexpr std::size_t kGroup = 4 * kLanes;

// memchr stops at every occurrence of the first letter; a stop costs about what
// sifting 256 bytes costs (bench/marker_search_benchmark.cpp), so it pays while
// the stops are rarer than that, with a few allowed at the start of a block.
constexpr std::size_t kBytesPerStop = 256;
constexpr std::size_t kStopsAtStart = 16;

// 0xFF in the lanes of the sixteen positions from at where letter stands.
Lanes Matches(const std::byte* at, char letter) noexcept {
  Lanes lanes;
  std::memcpy(&lanes, at, kLanes);
  return reinterpret_cast<Lanes>(lanes == static_cast<unsigned char>(letter));
}

Lanes EndsMatch(const std::byte* at, std::string_view marker) noexcept {
  return Matches(at, marker.front()) & Matches(at + marker.size() - 1, marker.back());
}

bool Any(const Lanes& lanes) noexcept {
  std::array<std::uint64_t, 2> words;
  std::memcpy(words.data(), &lanes, kLanes);
  return (words[0] | words[1]) != 0;
}

// Every position from `from` on held against every letter, sixteen at a time,
// so the time is the same whatever the bytes hold. Groups of 64 positions are
// first sifted by the first and last letters, which rules out nearly every one.
std::optional<std::size_t> Sift(std::span<const std::byte> block, std::size_t from, std::string_view marker) noexcept {
  const std::byte* const bytes = block.data();
  std::size_t at = from;
  for (; at + kGroup + marker.size() - 1 <= block.size(); at += kGroup) {
    const std::byte* const group = bytes + at;
    const Lanes ends = EndsMatch(group, marker) | EndsMatch(group + kLanes, marker) |
                       EndsMatch(group + 2 * kLanes, marker) | EndsMatch(group + 3 * kLanes, marker);
    if (!Any(ends)) continue;
    for (std::size_t first = 0; first < kGroup; first += kLanes) {
      Lanes whole = Matches(group + first, marker.front());
      for (std::size_t letter = 1; letter < marker.size(); ++letter) whole &= Matches(group + first + letter, marker[letter]);
      if (!Any(whole)) continue;
      for (std::size_t lane = 0;; ++lane) if (whole[lane] != 0) return at + first + lane;
    }
  }
  for (; at + marker.size() <= block.size(); ++at) {
    if (std::memcmp(bytes + at, marker.data(), marker.size()) == 0) return at;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> FindInBlock(std::span<const std::byte> block, std::string_view marker) noexcept {
  if (marker.empty()) return 0;
  // The C library's memchr, built for the processor it runs on, finds the first
  // letter; the marker is compared there. Where the stops come thick, the sift
  // takes over for the rest of the block.
  const std::byte* const bytes = block.data();
  std::size_t at = 0;
  for (std::size_t stops = 0; at + marker.size() <= block.size(); ++stops, ++at) {
    if (stops > kStopsAtStart + at / kBytesPerStop) return Sift(block, at, marker);
    const void* const letter = std::memchr(bytes + at, marker.front(), block.size() - marker.size() + 1 - at);
    if (letter == nullptr) return std::nullopt;
    at = static_cast<std::size_t>(static_cast<const std::byte*>(letter) - bytes);
    if (std::memcmp(bytes + at, marker.data(), marker.size()) == 0) return at;
  }
  return std::nullopt;
}

MarkerSearch::MarkerSearch(std::initializer_list<std::string_view> markers, PositionedReader read_at,
                           std::span<std::byte> buffer)
    : read_at_(std::move(read_at)), buffer_(buffer) {
  for (const std::string_view marker : markers) {
    sightings_.push_back({marker, std::nullopt});
    carry_ = std::max(carry_, marker.size() - 1);
  }
}

std::optional<std::uint64_t> MarkerSearch::Find(std::string_view marker) {
  const auto wanted = std::find_if(sightings_.begin(), sightings_.end(), [marker](const Sighting& s) { return s.marker == marker; });
  // Bytes from searched_ on are read into the buffer; the last carry_ bytes of
  // each block are carried over to the front of the next, so an occurrence
  // across a block boundary is still seen whole. Every block is searched for
  // every marker not yet found.
  std::size_t held = 0;
  while (!wanted->at && !ended_) {
    const std::size_t got = read_at_(searched_ + held, buffer_.subspan(held));
    ended_ = got == 0;
    held += got;
    for (Sighting& sighting : sightings_) {
      if (const auto hit = sighting.at ? std::nullopt : FindInBlock(buffer_.first(held), sighting.marker)) sighting.at = searched_ + *hit;
    }
    const std::size_t carry = std::min(held, carry_);
    std::memmove(buffer_.data(), buffer_.data() + held - carry, carry);
    searched_ += held - carry;
    held = carry;
  }
  return wanted->at;
}

}  // namespace orvatel
