#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "copied_so_far.hpp"
#include "file_system.hpp"

namespace orvatel {

class SampleFile;
class WaveFile;

struct SampleCopy {
  std::uint64_t copied = 0;  // bytes written to the output
  bool cut_short = false;    // the sample file held more than the limit: the rest was left
};

// Copies the sample file's bytes as the plan says into the WAVE file. The
// system moves them where it can (File::CopyInsideTo); elsewhere they go
// through block. A write that stores nothing more, or fails for want of room (a
// full disk or quota, a file too large), raises code 101; a write that fails for
// another cause raises that cause's code. copied_so_far hears the running count
// after each block.
SampleCopy CopySampleBytes(const SampleFile& sample, WaveFile& wave, const CopyPlan& plan, std::span<std::byte> block,
                           const CopiedSoFar& copied_so_far);

}  // namespace orvatel
