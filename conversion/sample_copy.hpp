#pragma once

#include <cstdint>
#include <functional>

namespace orvatel {

class SampleFile;
class OutputFile;

// Copies every byte of the sample file from `from` to its end into the output at
// `to`, and returns how many it copied. The kernel moves the bytes where it can
// (copy_file_range); elsewhere they go through memory in large blocks. Any write
// that fails or stores fewer bytes than asked raises code 101. copied_so_far
// hears the running count after each block.
using CopiedSoFar = std::function<void(std::uint64_t copied)>;
std::uint64_t CopySampleBytes(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to,
                              const CopiedSoFar& copied_so_far);

}  // namespace orvatel
