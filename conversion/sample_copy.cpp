#include "sample_copy.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "kernel_copy.hpp"
#include "output_file.hpp"
#include "sample_file.hpp"

namespace orvatel {
namespace {

std::uint64_t CopyThroughMemory(const SampleFile& sample, std::uint64_t from, OutputFile& output,
                                std::uint64_t to, std::uint64_t limit, std::uint64_t copied_before,
                                const CopiedSoFar& copied_so_far) {
  const std::span<std::byte> block = sample.Block();
  std::uint64_t copied = 0;
  while (copied < limit) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), limit - copied));
    const std::size_t got = sample.ReadSome(from + copied, block.first(wanted));
    if (got == 0) break;
    output.WriteAt(to + copied, block.first(got));
    copied += got;
    copied_so_far(copied_before + copied);
  }
  return copied;
}

// Whether the sample file holds a byte at offset.
bool HasByteAt(const SampleFile& sample, std::uint64_t offset) {
  std::array<std::byte, 1> probe{};
  return sample.ReadSome(offset, probe) == probe.size();
}

}  // namespace

SampleCopy CopySampleBytes(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to,
                           std::uint64_t limit, const CopiedSoFar& copied_so_far) {
  copied_so_far(0);
  const KernelCopy in_kernel = CopyInKernel(sample, from, output, to, limit, copied_so_far);
  std::uint64_t copied = in_kernel.copied;
  if (!in_kernel.reached_end) {
    copied += CopyThroughMemory(sample, from + copied, output, to + copied, limit - copied, copied, copied_so_far);
  }
  // A file that still grows may hold more by now than was measured before the copy.
  return {copied, copied == limit && HasByteAt(sample, from + copied)};
}

}  // namespace orvatel
