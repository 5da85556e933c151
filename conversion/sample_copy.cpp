#include "sample_copy.hpp"

#include <algorithm>
#include <array>

#include "sample_file.hpp"
#include "wave_file.hpp"

namespace orvatel {
namespace {

std::uint64_t CopyThroughMemory(const SampleFile& sample, WaveFile& wave, const CopyPlan& plan,
                                std::span<std::byte> block, std::uint64_t copied_before,
                                const CopiedSoFar& copied_so_far) {
  std::uint64_t copied = 0;
  while (copied < plan.limit) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), plan.limit - copied));
    const std::size_t got = sample.ReadSome(plan.from + copied, block.first(wanted));
    if (got == 0) break;
    wave.WriteAll(plan.to + copied, block.first(got));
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

SampleCopy CopySampleBytes(const SampleFile& sample, WaveFile& wave, const CopyPlan& plan, std::span<std::byte> block,
                           const CopiedSoFar& copied_so_far) {
  copied_so_far(0);
  std::uint64_t copied = 0;
  if (sample.file().CopyInsideTo(wave.file(), plan, copied_so_far, copied)) {
    const CopyPlan rest{.from = plan.from + copied, .to = plan.to + copied, .limit = plan.limit - copied};
    copied += CopyThroughMemory(sample, wave, rest, block, copied, copied_so_far);
  }
  // A file that still grows may hold more by now than was measured before the copy.
  return {copied, copied == plan.limit && HasByteAt(sample, plan.from + copied)};
}

}  // namespace orvatel
