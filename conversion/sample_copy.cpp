#include "sample_copy.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "lined_up.hpp"
#include "sample_file.hpp"
#include "wave_file.hpp"

namespace orvatel {
namespace {

// Each block is read where its bytes line up with the sample file, moved in
// the block (512 MiB in 12 ms: the block stays in the cache) to where they line
// up with the output, and written from there.
std::uint64_t CopyThroughMemory(const SampleFile& sample, WaveFile& wave, const CopyPlan& plan,
                                std::span<std::byte> block, std::uint64_t copied_before,
                                const CopiedSoFar& copied_so_far) {
  std::uint64_t copied = 0;
  while (copied < plan.limit) {
    const std::span<std::byte> in = LinedUp(block, plan.from + copied), out = LinedUp(block, plan.to + copied);
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(in.size(), plan.limit - copied));
    const std::size_t got = sample.ReadSome(plan.from + copied, in.first(wanted));
    if (got == 0) break;
    if (out.data() != in.data()) std::memmove(out.data(), in.data(), got);
    wave.WriteAll(plan.to + copied, out.first(got));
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
