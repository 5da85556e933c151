#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace orvatel {

// Offset of the first occurrence of marker in block, if any.
std::optional<std::size_t> FindInBlock(std::span<const std::byte> block, std::string_view marker) noexcept;

// Reads up to out.size() bytes at offset; returns how many it read, 0 at the end.
using PositionedReader = std::function<std::size_t(std::uint64_t offset, std::span<std::byte> out)>;

// Offset of the first occurrence of marker in the byte stream read_at delivers,
// counted from offset 0, reading it block by block through buffer (which must be
// longer than the marker). Gives the same answer as trying every offset in turn.
std::optional<std::uint64_t> FindFirst(std::string_view marker, const PositionedReader& read_at,
                                       std::span<std::byte> buffer);

}  // namespace orvatel
