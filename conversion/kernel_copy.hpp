#pragma once

#include <cstdint>

#include "sample_copy.hpp"

namespace orvatel {

// Moves the sample file's bytes from `from` towards its end into the output at
// `to` inside the operating system, without passing them through the program,
// and returns how many it moved. It stops where the system cannot (or can no
// longer) do it, at the end of the file included; CopySampleBytes carries on
// from there through memory. copied_so_far hears the count after each step.
std::uint64_t CopyInKernel(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to,
                           const CopiedSoFar& copied_so_far);

}  // namespace orvatel
