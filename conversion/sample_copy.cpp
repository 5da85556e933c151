#include "sample_copy.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <span>

#include "block_size.hpp"
#include "io_error.hpp"
#include "output_file.hpp"
#include "sample_file.hpp"

namespace orvatel {
namespace {

// Bytes per copy_file_range call: small enough that a progress display hears
// from the copy several times a second even on a slow disk, large enough that
// the calls cost nothing next to the bytes.
constexpr std::size_t kKernelCopyStep = std::size_t{32} << 20;

std::uint64_t CopyThroughMemory(const SampleFile& sample, std::uint64_t from, OutputFile& output,
                                std::uint64_t to, std::uint64_t copied_before, const CopiedSoFar& copied_so_far) {
  const auto buffer = std::make_unique_for_overwrite<std::byte[]>(kBlockSize);
  std::uint64_t copied = 0;
  for (;;) {
    const std::size_t got = sample.ReadSome(from + copied, {buffer.get(), kBlockSize});
    if (got == 0) return copied;
    try {
      output.WriteAt(to + copied, {buffer.get(), got});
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
  auto in_offset = static_cast<off_t>(from);
  auto out_offset = static_cast<off_t>(to);
  std::uint64_t copied = 0;
  copied_so_far(0);
  for (;;) {
    const ssize_t moved = ::copy_file_range(sample.fd(), &in_offset, output.fd(), &out_offset, kKernelCopyStep, 0);
    if (moved > 0) {
      copied += static_cast<std::uint64_t>(moved);
      copied_so_far(copied);
    } else if (moved == 0) {
      return copied;
    } else if (errno != EINTR) {
      // Unsupported here (another file system, a device, an old kernel), or a real
      // failure: either way the plain read/write path carries on from where the
      // kernel stopped, and a real failure shows again there with its true side.
      return copied + CopyThroughMemory(sample, from + copied, output, to + copied, copied, copied_so_far);
    }
  }
}

}  // namespace orvatel
