/*
 * Searches a block in memory for a marker in four ways, each giving the offset of the first
 * occurrence or nullopt. Two let memchr jump between occurrences of single letters, one hands the
 * whole job to memmem, and one sifts 64 positions at a time and falls back on memmem. Apart from
 * memmem's own hits, a candidate counts only after a full compare. The marker must not be empty,
 * since its last letter is located by size minus one.
 */
#include "search_designs.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orvatel::bench {
namespace {

const std::byte* Memchr(const std::byte* from, const std::byte* end, char letter) {
  return static_cast<const std::byte*>(std::memchr(from, letter, static_cast<std::size_t>(end - from)));
}

bool MarkerAt(std::span<const std::byte> block, std::size_t at, std::string_view marker) {
  return at + marker.size() <= block.size() && std::memcmp(block.data() + at, marker.data(), marker.size()) == 0;
}

using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);
constexpr std::size_t kGroup = 4 * kLanes;

// Copied with memcpy because the address may have any alignment.
Lanes LoadLanes(const std::byte* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, kLanes);
  return lanes;
}

// A lane becomes 0xFF where the first letter stands at that position and the last letter
// last_offset bytes on, and 0 elsewhere.
Lanes EndsMatch(const std::byte* at, std::size_t last_offset, char first, char last) {
  return reinterpret_cast<Lanes>(LoadLanes(at) == static_cast<unsigned char>(first)) &
         reinterpret_cast<Lanes>(LoadLanes(at + last_offset) == static_cast<unsigned char>(last));
}

std::optional<std::size_t> MemmemFrom(std::span<const std::byte> block, std::size_t from, std::string_view marker) {
  const auto found = Memmem(block.subspan(from), marker);
  if (!found) return std::nullopt;
  return from + *found;
}

}  // namespace

std::optional<std::size_t> MemchrThenCompare(std::span<const std::byte> block, std::string_view marker,
                                             std::size_t letter_index) {
  if (block.size() < marker.size()) return std::nullopt;
  // Stops where the rest of the marker would no longer fit: in a 10-byte block, the first letter
  // of a 4-letter marker is sought at offsets 0 to 6 only.
  const std::byte* const end = block.data() + block.size() - (marker.size() - 1 - letter_index);
  for (const std::byte* at = block.data() + letter_index; (at = Memchr(at, end, marker[letter_index])) != nullptr;
       ++at) {
    const auto start = static_cast<std::size_t>(at - block.data()) - letter_index;
    if (MarkerAt(block, start, marker)) return start;
  }
  return std::nullopt;
}

std::optional<std::size_t> MemchrPair(std::span<const std::byte> block, std::string_view marker) {
  if (block.size() < marker.size()) return std::nullopt;
  const std::size_t last = marker.size() - 1;
  const std::byte* const end = block.data() + block.size();
  const std::byte* first_at = block.data();
  for (;;) {
    first_at = Memchr(first_at, end - last, marker.front());
    if (first_at == nullptr) return std::nullopt;
    const std::byte* const last_at = Memchr(first_at + last, end, marker.back());
    if (last_at == nullptr) return std::nullopt;
    if (last_at == first_at + last) {
      const auto start = static_cast<std::size_t>(first_at - block.data());
      if (MarkerAt(block, start, marker)) return start;
      ++first_at;
    } else {
      // No last letter stands between the two places, so all starts before last_at - last are
      // ruled out. With a 4-letter marker, first_at at 0 and the next last letter at 10, the
      // search resumes at 7, which may itself hold the first letter.
      first_at = last_at - last;
    }
  }
}

std::optional<std::size_t> Memmem(std::span<const std::byte> block, std::string_view marker) {
  if (block.size() < marker.size()) return std::nullopt;
  const void* const hit = ::memmem(block.data(), block.size(), marker.data(), marker.size());
  if (hit == nullptr) return std::nullopt;
  return static_cast<std::size_t>(static_cast<const std::byte*>(hit) - block.data());
}

std::optional<std::size_t> FirstAndLastLetterSift(std::span<const std::byte> block, std::string_view marker) {
  const std::size_t last_offset = marker.size() - 1;
  const std::byte* const bytes = block.data();
  std::size_t misses = 0;
  std::size_t at = 0;
  // The last letters are loaded last_offset bytes further on, so a round for a 4-letter marker
  // needs 67 bytes, not 64.
  for (; at + kGroup + last_offset <= block.size(); at += kGroup) {
    std::array<Lanes, 4> hits;
    for (std::size_t lane = 0; lane < hits.size(); ++lane) {
      hits[lane] = EndsMatch(bytes + at + lane * kLanes, last_offset, marker.front(), marker.back());
    }
    std::array<std::uint64_t, 8> words;
    std::memcpy(words.data(), hits.data(), sizeof words);
    // One branch dismisses all 64 positions when no lane matched.
    if ((words[0] | words[1] | words[2] | words[3] | words[4] | words[5] | words[6] | words[7]) == 0) continue;
    for (std::size_t word = 0; word < words.size(); ++word) {
      for (std::uint64_t bits = words[word]; bits != 0;) {
        // The lane at the lowest address is the lowest byte of the word (x86-64).
        const auto lane = static_cast<std::size_t>(std::countr_zero(bits)) / 8;
        // A match fills its whole byte, so all eight bits go at once; clearing only the lowest
        // would yield the same lane again.
        bits &= ~(std::uint64_t{0xFF} << (8 * lane));
        const std::size_t candidate = at + word * 8 + lane;
        if (MarkerAt(block, candidate, marker)) return candidate;
        // Caps the failed compares: at candidate 640 the limit is 26, and the 27th miss hands over
        // to memmem. Earlier positions are already ruled out, so it starts one further on.
        if (++misses > 16 + candidate / 64) return MemmemFrom(block, candidate + 1, marker);
      }
    }
  }
  // Covers the tail too short for a full round, or the whole block if no round fitted.
  return MemmemFrom(block, at, marker);
}

}  // namespace orvatel::bench
