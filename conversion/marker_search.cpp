#include "marker_search.hpp"

#include <algorithm>
#include <cstring>

#include "lined_up.hpp"

namespace orvatel {
namespace {

// Sixteen bytes as one value, of letters or of 32-bit words: GCC and Clang turn
// the operations on them into vector instructions on any processor with them.
using Lanes = unsigned char __attribute__((vector_size(16)));
using Words = std::uint32_t __attribute__((vector_size(16)));
using Halves = std::uint64_t __attribute__((vector_size(16)));

// A stop of the memchr loop below costs what sifting some 800 bytes costs (on
// noise, AMD EPYC: bench/marker_search_benchmark.cpp), so the loop pays while
// its stops are rarer than one in 1024 bytes, after a few at the block's start.
constexpr std::size_t kBytesPerStop = 1024, kStopsAtStart = 16;

template <typename Vector>
Vector Load(const void* at) noexcept {
  Vector vector;
  std::memcpy(&vector, at, sizeof vector);
  return vector;
}

template <typename Vector>
bool Any(const Vector& vector) noexcept {
  const auto halves = reinterpret_cast<Halves>(vector);
  return (halves[0] | halves[1]) != 0;
}

// A four-letter marker against every position from `from` on, 64 at a time:
// sifted by its first and last letters, then held as one word where both stand,
// so the time is the same whatever the bytes hold.
std::optional<std::size_t> Sift(std::span<const std::byte> block, std::size_t from, std::string_view marker) noexcept {
  const auto first = static_cast<unsigned char>(marker.front()), last = static_cast<unsigned char>(marker.back());
  const auto ends = [first, last](const std::byte* at) {
    return (Load<Lanes>(at) == first) & (Load<Lanes>(at + 3) == last);
  };
  const auto whole = [word = Load<std::uint32_t>(marker.data())](const std::byte* at) {
    return (Load<Words>(at) == word) | (Load<Words>(at + 1) == word) | (Load<Words>(at + 2) == word) |
           (Load<Words>(at + 3) == word);
  };
  // From the start of the cache line that from lies in (no marker starts
  // before from), so that fewer loads straddle two lines.
  std::size_t at = from - std::min<std::size_t>(from, reinterpret_cast<std::uintptr_t>(block.data() + from) % kCacheLine);
  for (const std::byte* group = block.data() + at; at + 64 + 3 <= block.size(); at += 64, group += 64) {
    if (!Any(ends(group) | ends(group + 16) | ends(group + 32) | ends(group + 48))) continue;
    if (Any(whole(group) | whole(group + 16) | whole(group + 32) | whole(group + 48))) break;
  }
  // The marker stands within the next 64 positions, or the block ends before them.
  for (; at + marker.size() <= block.size(); ++at) {
    if (std::memcmp(block.data() + at, marker.data(), marker.size()) == 0) return at;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> FindInBlock(std::span<const std::byte> block, std::string_view marker) noexcept {
  if (block.size() < marker.size()) return std::nullopt;
  // The C library's memchr, built for the processor it runs on, finds the first
  // letter, then the last from there on; where they stand as in the marker, the
  // marker is compared. Where such stops come thick, a four-letter marker is
  // sifted for the rest of the block instead.
  const std::size_t last = marker.size() - 1;
  const std::byte* const end = block.data() + block.size();
  const std::byte* at = block.data();  // no marker starts before it
  for (std::size_t stops = 0;; ++stops) {
    at = static_cast<const std::byte*>(std::memchr(at, marker.front(), static_cast<std::size_t>(end - last - at)));
    if (at == nullptr) return std::nullopt;
    const auto offset = static_cast<std::size_t>(at - block.data());
    const bool thick = marker.size() == sizeof(std::uint32_t) && stops > kStopsAtStart + offset / kBytesPerStop;
    if (thick) return Sift(block, offset, marker);
    const auto* const last_at =
        static_cast<const std::byte*>(std::memchr(at + last, marker.back(), static_cast<std::size_t>(end - last - at)));
    if (last_at == nullptr) return std::nullopt;
    const bool ends_in_place = last_at == at + last;
    if (ends_in_place && std::memcmp(at, marker.data(), marker.size()) == 0) return offset;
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
  // Blocks from searched_ on, each searched for every marker not yet found; the
  // last carry_ bytes of each are carried over to the front of the next, so an
  // occurrence across a block boundary is still seen whole. Each block is read
  // where it lines up with the file (lined_up.hpp).
  std::size_t held = 0;
  while (!wanted->at && !ended_) {
    const std::span<std::byte> window = LinedUp(buffer_, searched_);
    const std::size_t got = read_at_(searched_ + held, window.subspan(held));
    ended_ = got == 0;
    held += got;
    for (Sighting& sighting : sightings_) {
      const auto hit = sighting.at ? std::nullopt : FindInBlock(window.first(held), sighting.marker);
      if (hit) sighting.at = searched_ + *hit;
    }
    const std::size_t carry = std::min(held, carry_);
    searched_ += held - carry;
    std::memmove(LinedUp(buffer_, searched_).data(), window.data() + held - carry, carry);
    held = carry;
  }
  return wanted->at;
}

}  // namespace orvatel
