#include "byte_search.hpp"

namespace orvatel {

// The Windows C runtime has no memmem. For a marker of four letters the standard
// library's find (a memchr for the first letter, then a comparison) is linear too.
std::optional<std::size_t> SearchBytes(std::span<const std::byte> bytes, std::string_view marker) noexcept {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t found = text.find(marker);
  if (found == std::string_view::npos) return std::nullopt;
  return found;
}

}  // namespace orvatel
