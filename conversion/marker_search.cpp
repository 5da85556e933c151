#include "marker_search.hpp"

#include <algorithm>
#include <cstring>

namespace orvatel {

namespace {

std::size_t OffsetIn(std::span<const std::byte> block, const void* hit) {
  return static_cast<std::size_t>(static_cast<const std::byte*>(hit) - block.data());
}

}  // namespace

std::optional<std::size_t> FindInBlock(std::span<const std::byte> block, std::string_view marker) noexcept {
  if (marker.empty()) return 0;
  if (block.size() < marker.size()) return std::nullopt;
  // memchr finds the marker's first letter with the widest vector instructions the
  // processor has, several times faster than memmem on sample data, where that
  // letter is rare. Where it is common the candidates would come too thick, so
  // once the misses outnumber one per 64 bytes scanned memmem takes over, which
  // stays linear on any content.
  const auto* const first = block.data();
  const auto* const last_start = first + (block.size() - marker.size());
  const int lead = static_cast<unsigned char>(marker.front());
  const std::string_view rest = marker.substr(1);
  std::size_t misses = 0;
  for (const std::byte* at = first; at <= last_start;) {
    const void* candidate = std::memchr(at, lead, static_cast<std::size_t>(last_start - at) + 1);
    if (candidate == nullptr) return std::nullopt;
    at = static_cast<const std::byte*>(candidate);
    if (std::memcmp(at + 1, rest.data(), rest.size()) == 0) return OffsetIn(block, at);
    ++at;
    if (++misses > 16 + static_cast<std::size_t>(at - first) / 64) {
      const std::size_t left = block.size() - OffsetIn(block, at);
      const void* hit = ::memmem(at, left, marker.data(), marker.size());
      if (hit == nullptr) return std::nullopt;
      return OffsetIn(block, hit);
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> FindFirst(std::string_view marker, const ReadAt& read_at,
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
