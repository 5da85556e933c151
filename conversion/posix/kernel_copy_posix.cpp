#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "system_error.hpp"
#include "system_files.hpp"

namespace orvatel {
namespace {

// Bytes per copy_file_range call: small enough that a progress display hears
// from the copy several times a second even on a slow disk, large enough that
// the calls cost nothing next to the bytes.
constexpr std::uint64_t kKernelCopyStep = std::uint64_t{32} << 20;

// The output's block size as the file system reports it, where every step
// boundary is a multiple of it; 0 where it is not, or cannot be read.
std::uint64_t OutputBlockSize(int output) {
  struct stat info {};
  if (::fstat(output, &info) != 0 || info.st_blksize <= 0) return 0;
  const auto block = static_cast<std::uint64_t>(info.st_blksize);
  // A power of two. (std::has_single_bit would count bits with libgcc's
  // __popcountdi2 on processors without a popcount instruction, and so raise
  // the Debian package's libgcc dependency.)
  const bool power_of_two = (block & (block - 1)) == 0;
  return power_of_two && block <= kKernelCopyStep ? block : 0;
}

// How many bytes the first call moves. File systems that share blocks between
// files (XFS, btrfs, ZFS, bcachefs) share them for a copy_file_range call only
// where both offsets and the length are whole blocks, or the length runs to the
// end of the file; otherwise they copy. So the first call ends where the output
// reaches a block boundary, and every later call starts on one. Where the
// sample's offset lies as far from a boundary as the output's (the usual layout:
// the sound starts at byte 44 of both), every later call can share; where it
// does not, the kernel copies as it would have anyway.
std::uint64_t FirstStep(std::uint64_t to, std::uint64_t block) {
  if (block == 0 || to % block == 0) return kKernelCopyStep;
  return block - to % block;
}

// Whether the sound lies as far into a page of the sample file as of the output.
// Where it does not, the kernel can share no block and copies each page in two
// pieces, most often misaligned (lined_up.hpp), and the copy through memory,
// which lines the bytes up, is faster: 512 MiB in the page cache took 265–445
// ms in the kernel against 195 where the pages line up, and 235 through memory
// (AMD EPYC, Linux 6.18, ext4).
bool PagesLineUp(const CopyPlan& plan) {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page <= 0 || (plan.from - plan.to) % static_cast<std::uint64_t>(page) == 0;
}

}  // namespace

ErrorNumber SystemFile::CopyInsideTo(File& to, const CopyPlan& plan, const CopiedSoFar& copied_so_far,
                                     std::uint64_t& copied) {
  copied = 0;
  const auto* wave = dynamic_cast<const SystemFile*>(&to);
  if (wave == nullptr) return ErrorNumber(EXDEV);
  if (!PagesLineUp(plan)) return NotImplementedError();
  // copy_file_range takes 64-bit offsets whatever off_t is.
  auto in_offset = static_cast<off64_t>(plan.from);
  auto out_offset = static_cast<off64_t>(plan.to);
  std::uint64_t next_step = FirstStep(plan.to, OutputBlockSize(wave->handle()));
  while (copied < plan.limit) {
    const auto step = static_cast<std::size_t>(std::min(next_step, plan.limit - copied));
    const ssize_t moved = ::copy_file_range(handle_, &in_offset, wave->handle(), &out_offset, step, 0);
    if (moved > 0) {
      copied += static_cast<std::uint64_t>(moved);
      copied_so_far(copied);
      // Later calls end on the output's next 32 MiB boundary, so they start on
      // one too, even after a call that moved fewer bytes than it asked for.
      next_step = kKernelCopyStep - static_cast<std::uint64_t>(out_offset) % kKernelCopyStep;
    } else if (moved == 0) {
      return {};
    } else if (errno != EINTR) {
      // Unsupported here (another file system, a device, an old kernel, no such
      // call at all), or a real failure: either way the copy through memory
      // carries on from here, and a real failure shows again there with its true side.
      return ErrorNumber(errno);
    }
  }
  return {};
}

}  // namespace orvatel
