#pragma once

#include <cstddef>
#include <memory>

namespace orvatel {

// Size of the blocks the marker search and the fallback copy move through memory:
// large enough that system calls cost nothing next to the bytes, small enough that
// memory use stays flat.
inline constexpr std::size_t kBlockSize = std::size_t{128} * 1024;

// A block's worth of memory, left uninitialised: every use writes it before reading.
inline std::unique_ptr<std::byte[]> NewBlock() { return std::unique_ptr<std::byte[]>(new std::byte[kBlockSize]); }

}  // namespace orvatel
