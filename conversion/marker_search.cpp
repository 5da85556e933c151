#include "marker_search.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace orvatel {
namespace {

// Sixteen bytes handled as four 32-bit words: GCC and Clang turn the operations
// on them into vector instructions on any processor that has them.
using Words = std::uint32_t __attribute__((vector_size(16)));
using WordMatches = std::int32_t __attribute__((vector_size(16)));

// A stop of the search by memchr (below) costs what sifting about 200 bytes
// costs (bench/marker_search_benchmark.cpp), so memchr pays while its stops are
// rarer than one in 256 bytes; a few more are allowed at the start of a block.
constexpr std::size_t kBytesPerStop = 256;
constexpr std::size_t kStopsAtStart = 16;

// All ones in a lane where wanted stands at one of the sixteen positions from
// at: the words at at, at + 1, at + 2 and at + 3, four lanes each.
WordMatches Matches(const std::byte* at, std::uint32_t wanted) noexcept {
  const auto matches_from = [at, wanted](std::size_t shift) {
    Words words;
    std::memcpy(&words, at + shift, sizeof words);
    return words == wanted;
  };
  return matches_from(0) | matches_from(1) | matches_from(2) | matches_from(3);
}

// A four-letter marker held as one word against every position from `from` on,
// thirty-two at a time, so the time is the same whatever the bytes hold.
std::optional<std::size_t> Sift(std::span<const std::byte> block, std::size_t from, std::string_view marker) noexcept {
  std::uint32_t wanted = 0;
  std::memcpy(&wanted, marker.data(), sizeof wanted);
  const std::byte* const bytes = block.data();
  std::size_t at = from;
  for (; at + 2 * sizeof(Words) + 3 <= block.size(); at += 2 * sizeof(Words)) {
    const WordMatches matches = Matches(bytes + at, wanted) | Matches(bytes + at + sizeof(Words), wanted);
    const auto halves = std::bit_cast<std::array<std::uint64_t, 2>>(matches);
    if ((halves[0] | halves[1]) != 0) break;
  }
  // The marker stands within the next 32 positions, or the block ends before them.
  for (; at + marker.size() <= block.size(); ++at) {
    if (std::memcmp(bytes + at, marker.data(), marker.size()) == 0) return at;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> FindInBlock(std::span<const std::byte> block, std::string_view marker) noexcept {
  if (marker.empty()) return 0;
  if (block.size() < marker.size()) return std::nullopt;
  // The C library's memchr, built for the processor it runs on, finds the first
  // letter, then the last from there on; where they stand as in the marker, the
  // marker is compared. Where such stops come thick, a four-letter marker is
  // sifted for the rest of the block instead.
  const std::size_t last = marker.size() - 1;
  const std::byte* const end = block.data() + block.size();
  const std::byte* at = block.data();  // no marker starts before it
  for (std::size_t stops = 0;; ++stops) {
    const auto offset = static_cast<std::size_t>(at - block.data());
    if (marker.size() == sizeof(std::uint32_t) && stops > kStopsAtStart + offset / kBytesPerStop) {
      return Sift(block, offset, marker);
    }
    at = static_cast<const std::byte*>(std::memchr(at, marker.front(), static_cast<std::size_t>(end - last - at)));
    if (at == nullptr) return std::nullopt;
    const auto* const last_at =
        static_cast<const std::byte*>(std::memchr(at + last, marker.back(), static_cast<std::size_t>(end - last - at)));
    if (last_at == nullptr) return std::nullopt;
    const bool ends_in_place = last_at == at + last;
    if (ends_in_place && std::memcmp(at, marker.data(), marker.size()) == 0) {
      return static_cast<std::size_t>(at - block.data());
    }
    at = ends_in_place ? at + 1 : last_at - last;
  }
}

MarkerSearch::MarkerSearch(std::initializer_list<std::string_view> markers, PositionedReader read_at,
                           std::span<std::byte> buffer)
    : read_at_(std::move(read_at)), buffer_(buffer) {
  for (const std::string_view marker : markers) sightings_.push_back({marker, std::nullopt});
  for (const std::string_view marker : markers) carry_ = std::max(carry_, marker.size() - 1);
}

std::optional<std::uint64_t> MarkerSearch::Find(std::string_view marker) {
  const auto wanted =
      std::find_if(sightings_.begin(), sightings_.end(), [marker](auto& s) { return s.marker == marker; });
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
      const auto hit = sighting.at ? std::nullopt : FindInBlock(buffer_.first(held), sighting.marker);
      if (hit) sighting.at = searched_ + *hit;
    }
    const std::size_t carry = std::min(held, carry_);
    std::memmove(buffer_.data(), buffer_.data() + held - carry, carry);
    searched_ += held - carry;
    held = carry;
  }
  return wanted->at;
}

}  // namespace orvatel
