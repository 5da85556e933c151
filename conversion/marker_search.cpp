#include "marker_search.hpp"

#include "byte_search.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace orvatel {

namespace {

// Sixteen bytes handled as one value: GCC and Clang turn the operations on it
// into vector instructions on any processor that has them.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);
constexpr std::size_t kGroup = 4 * kLanes;

// Candidates are read back from 64-bit words of lane masks, eight lanes to a
// word, in the machine's own byte order: the lane at the lowest address is the
// lowest byte of the word on a little-endian machine and the highest on a
// big-endian one.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Which of the word's eight lanes, counted from the lowest address, is the first
// that is set (bits is not 0).
std::size_t FirstSetLane(std::uint64_t bits) noexcept {
  const int zeros = kLittleEndian ? std::countr_zero(bits) : std::countl_zero(bits);
  return static_cast<std::size_t>(zeros) / 8;
}

// The bits of one lane of a word.
std::uint64_t LaneBits(std::size_t lane) noexcept {
  const std::size_t shift = 8 * (kLittleEndian ? lane : 7 - lane);
  return std::uint64_t{0xFF} << shift;
}

Lanes LoadLanes(const std::byte* from) noexcept {
  Lanes lanes;
  std::memcpy(&lanes, from, kLanes);
  return lanes;
}

Lanes Broadcast(char c) noexcept { return Lanes{} + static_cast<unsigned char>(c); }

// Lanes holding 0xFF where the marker's first and last letters both stand in place.
Lanes EndsMatch(const std::byte* at, std::size_t last_offset, const Lanes& first, const Lanes& last) noexcept {
  return reinterpret_cast<Lanes>(LoadLanes(at) == first) & reinterpret_cast<Lanes>(LoadLanes(at + last_offset) == last);
}

std::optional<std::size_t> SearchFrom(std::span<const std::byte> block, std::size_t from, std::string_view marker) {
  const auto found = SearchBytes(block.subspan(from), marker);
  if (!found) return std::nullopt;
  return from + *found;
}

}  // namespace

std::optional<std::size_t> FindInBlock(std::span<const std::byte> block, std::string_view marker) noexcept {
  if (marker.empty()) return 0;
  // Each group of 64 positions is sifted at once by the marker's first and last
  // letters; only the rare positions where both stand are compared in full. On
  // sample data that is several times faster than memmem, and than memchr on the
  // first letter, which stops at every occurrence of that letter. Where such
  // false starts come thick (more than one per 64 bytes), memmem takes over, which
  // stays linear on any content.
  const Lanes first = Broadcast(marker.front());
  const Lanes last = Broadcast(marker.back());
  const std::size_t last_offset = marker.size() - 1;
  const std::byte* const bytes = block.data();
  std::size_t misses = 0;
  std::size_t at = 0;
  for (; at + kGroup + last_offset <= block.size(); at += kGroup) {
    std::array<Lanes, 4> hits;
    for (std::size_t lane = 0; lane < hits.size(); ++lane) {
      hits[lane] = EndsMatch(bytes + at + lane * kLanes, last_offset, first, last);
    }
    std::array<std::uint64_t, 8> words;
    std::memcpy(words.data(), hits.data(), sizeof words);
    if ((words[0] | words[1] | words[2] | words[3] | words[4] | words[5] | words[6] | words[7]) == 0) continue;
    for (std::size_t word = 0; word < words.size(); ++word) {
      for (std::uint64_t bits = words[word]; bits != 0;) {
        const std::size_t lane = FirstSetLane(bits);
        bits &= ~LaneBits(lane);
        const std::size_t candidate = at + word * 8 + lane;
        if (std::memcmp(bytes + candidate, marker.data(), marker.size()) == 0) return candidate;
        if (++misses > 16 + candidate / 64) return SearchFrom(block, candidate + 1, marker);
      }
    }
  }
  return SearchFrom(block, at, marker);
}

std::optional<std::uint64_t> FindFirst(std::string_view marker, const PositionedReader& read_at,
                                       std::span<std::byte> buffer) {
  // The last marker.size() - 1 bytes of each block are carried over to the front of
  // the next one, so an occurrence across a block boundary is still seen whole.
  const std::size_t carry_limit = marker.size() - 1;
  std::uint64_t buffer_offset = 0;
  std::size_t held = 0;
  for (;;) {
    const std::size_t got = read_at(buffer_offset + held, buffer.subspan(held));
    if (got == 0) return std::nullopt;
    held += got;
    if (const auto hit = FindInBlock(buffer.first(held), marker)) return buffer_offset + *hit;
    const std::size_t carry = std::min(held, carry_limit);
    std::memmove(buffer.data(), buffer.data() + held - carry, carry);
    buffer_offset += held - carry;
    held = carry;
  }
}

}  // namespace orvatel
