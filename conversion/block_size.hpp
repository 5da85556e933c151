#pragma once

#include <cstddef>

namespace orvatel {

// Size of the blocks the marker search and the fallback copy move through memory:
// large enough that system calls cost nothing next to the bytes, small enough that
// memory use stays flat.
inline constexpr std::size_t kBlockSize = 128 * 1024;

}  // namespace orvatel
