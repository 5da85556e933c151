#pragma once

#include <cstdint>

#include "copied_so_far.hpp"

namespace orvatel {

class SampleFile;
class OutputFile;

struct KernelCopy {
  std::uint64_t copied = 0;   // bytes moved
  bool reached_end = false;   // it stopped at the end of the sample file
};

// Moves the sample file's bytes from `from` to its end, but no more than limit
// bytes, into the output at `to` inside the operating system, without passing
// them through the program. It stops early where the system cannot (or can no
// longer) do it; CopySampleBytes carries on from there through memory.
// copied_so_far hears the count after each step.
KernelCopy CopyInKernel(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to,
                        std::uint64_t limit, const CopiedSoFar& copied_so_far);

}  // namespace orvatel
