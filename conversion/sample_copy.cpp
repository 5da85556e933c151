#include "sample_copy.hpp"

#include <cstddef>
#include <span>

#include "io_error.hpp"
#include "kernel_copy.hpp"
#include "output_file.hpp"
#include "sample_file.hpp"

namespace orvatel {
namespace {

std::uint64_t CopyThroughMemory(const SampleFile& sample, std::uint64_t from, OutputFile& output,
                                std::uint64_t to, std::uint64_t copied_before, const CopiedSoFar& copied_so_far) {
  const std::span<std::byte> block = sample.Block();
  std::uint64_t copied = 0;
  for (;;) {
    const std::size_t got = sample.ReadSome(from + copied, block);
    if (got == 0) return copied;
    try {
      output.WriteAt(to + copied, block.first(got));
    } catch (const IoError& failure) {
      throw IoError(io_code::kDiskFull, failure.action(), failure.path(), failure.detail());
    }
    copied += got;
    copied_so_far(copied_before + copied);
  }
}

}  // namespace

std::uint64_t CopySampleBytes(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to,
                              const CopiedSoFar& copied_so_far) {
  copied_so_far(0);
  const KernelCopy in_kernel = CopyInKernel(sample, from, output, to, copied_so_far);
  if (in_kernel.reached_end) return in_kernel.copied;
  return in_kernel.copied + CopyThroughMemory(sample, from + in_kernel.copied, output, to + in_kernel.copied,
                                              in_kernel.copied, copied_so_far);
}

}  // namespace orvatel
