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

// Some C library versions mishandle larger ranges in one copy_file_range call.
constexpr std::size_t kMaxKernelCopy = std::size_t{1} << 30;

std::uint64_t CopyThroughMemory(const SampleFile& sample, std::uint64_t from, OutputFile& output,
                                std::uint64_t to) {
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
  }
}

}  // namespace

std::uint64_t CopySampleBytes(const SampleFile& sample, std::uint64_t from, OutputFile& output, std::uint64_t to) {
  auto in_offset = static_cast<off_t>(from);
  auto out_offset = static_cast<off_t>(to);
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t moved = ::copy_file_range(sample.fd(), &in_offset, output.fd(), &out_offset, kMaxKernelCopy, 0);
    if (moved > 0) {
      copied += static_cast<std::uint64_t>(moved);
    } else if (moved == 0) {
      return copied;
    } else if (errno != EINTR) {
      // Unsupported here (another file system, a device, an old kernel), or a real
      // failure: either way the plain read/write path carries on from where the
      // kernel stopped, and a real failure shows again there with its true side.
      return copied + CopyThroughMemory(sample, from + copied, output, to + copied);
    }
  }
}

}  // namespace orvatel
