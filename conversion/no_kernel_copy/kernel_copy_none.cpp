#include "kernel_copy.hpp"

namespace orvatel {

// For the platforms that cannot copy a range between two open files inside the
// system: Windows (CopyFileEx takes whole files by name), and C libraries without
// copy_file_range. The copy through memory moves every byte.
KernelCopy CopyInKernel(const SampleFile& /*sample*/, std::uint64_t /*from*/, OutputFile& /*output*/,
                        std::uint64_t /*to*/, std::uint64_t /*limit*/, const CopiedSoFar& /*copied_so_far*/) {
  return {0, false};
}

}  // namespace orvatel
