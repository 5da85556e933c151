#pragma once

#include <cstdint>
#include <functional>

namespace orvatel {

// Hears the running count of sample bytes copied, after each step of a copy.
using CopiedSoFar = std::function<void(std::uint64_t copied)>;

}  // namespace orvatel
