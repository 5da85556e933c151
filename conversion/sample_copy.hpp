#pragma once

#include <cstdint>

#include "copied_so_far.hpp"

namespace orvatel {

class SampleFile;
class OutputFile;

struct SampleCopy {
  std::uint64_t copied = 0;  // bytes written to the output
  bool cut_short = false;    // the sample file held more than the limit: the rest was left
};

// Copies the sample file's bytes from `from` to its end, but never more than
// limit bytes, into the output at `to`. The kernel moves the bytes where it can
// (copy_file_range); elsewhere they go through memory in large blocks. A write
// that stores nothing more, or fails for want of room (a full disk or quota, a
// file too large), raises code 101; a write that fails for another cause raises
// that cause's code. copied_so_far hears the running count after each block.
SampleCopy CopySampleBytes(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to,
                           std::uint64_t limit, const CopiedSoFar& copied_so_far);

}  // namespace orvatel
