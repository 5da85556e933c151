#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace orvatel {

// Offset of the first occurrence of marker in bytes, in time linear in the bytes
// whatever they hold: the C library's memmem where it has one, else the standard
// library's search. For contents that defeat FindInBlock's sifting.
std::optional<std::size_t> SearchBytes(std::span<const std::byte> bytes, std::string_view marker) noexcept;

}  // namespace orvatel
