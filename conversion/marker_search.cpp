#include "marker_search.hpp"

#include <algorithm>
#include <cstring>

namespace orvatel {

std::optional<std::size_t> FindInBlock(std::span<const std::byte> block, std::string_view marker) noexcept {
  const void* hit = ::memmem(block.data(), block.size(), marker.data(), marker.size());
  if (hit == nullptr) return std::nullopt;
  return static_cast<std::size_t>(static_cast<const std::byte*>(hit) - block.data());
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
