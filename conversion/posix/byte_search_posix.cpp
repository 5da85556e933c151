#include "byte_search.hpp"

#include <cstring>

namespace orvatel {

std::optional<std::size_t> SearchBytes(std::span<const std::byte> bytes, std::string_view marker) noexcept {
  // Also keeps an empty span's null data pointer away from memmem.
  if (bytes.size() < marker.size()) return std::nullopt;
  const void* hit = ::memmem(bytes.data(), bytes.size(), marker.data(), marker.size());
  if (hit == nullptr) return std::nullopt;
  return static_cast<std::size_t>(static_cast<const std::byte*>(hit) - bytes.data());
}

}  // namespace orvatel
