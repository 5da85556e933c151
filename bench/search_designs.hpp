#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// The other ways of finding a marker in a block that FindInBlock was measured
// against (marker_search_benchmark.cpp). Each gives the offset of the first
// occurrence, as FindInBlock does.
namespace orvatel::bench {

// memchr for the letter at letter_index, then the whole marker compared there.
std::optional<std::size_t> MemchrThenCompare(std::span<const std::byte> block, std::string_view marker,
                                             std::size_t letter_index);

// memchr for the first letter and for the last, each from where the other
// stopped, until they stand as in the marker; then the whole marker compared.
std::optional<std::size_t> MemchrPair(std::span<const std::byte> block, std::string_view marker);

std::optional<std::size_t> Memmem(std::span<const std::byte> block, std::string_view marker);

// The search the program used before: 16-byte vectors sift 64 positions at a
// time by the first and last letters, and memmem takes over past one false
// start per 64 bytes.
std::optional<std::size_t> FirstAndLastLetterSift(std::span<const std::byte> block, std::string_view marker);

}  // namespace orvatel::bench
