#include "kernel_copy.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "output_file.hpp"
#include "sample_file.hpp"

namespace orvatel {
namespace {

// Bytes per copy_file_range call: small enough that a progress display hears
// from the copy several times a second even on a slow disk, large enough that
// the calls cost nothing next to the bytes.
constexpr std::size_t kKernelCopyStep = std::size_t{32} << 20;

}  // namespace

KernelCopy CopyInKernel(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to,
                        std::uint64_t limit, const CopiedSoFar& copied_so_far) {
  // copy_file_range takes 64-bit offsets whatever off_t is.
  auto in_offset = static_cast<off64_t>(from);
  auto out_offset = static_cast<off64_t>(to);
  std::uint64_t copied = 0;
  while (copied < limit) {
    const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(kKernelCopyStep, limit - copied));
    const ssize_t moved = ::copy_file_range(sample.handle(), &in_offset, output.handle(), &out_offset, step, 0);
    if (moved > 0) {
      copied += static_cast<std::uint64_t>(moved);
      copied_so_far(copied);
    } else if (moved == 0) {
      return {copied, true};
    } else if (errno != EINTR) {
      // Unsupported here (another file system, a device, an old kernel, no such
      // call at all), or a real failure: either way the copy through memory
      // carries on from here, and a real failure shows again there with its true side.
      return {copied, false};
    }
  }
  return {copied, false};
}

}  // namespace orvatel
