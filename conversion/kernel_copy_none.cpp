#include "kernel_copy.hpp"

namespace orvatel {

// No copy inside the system here: the copy through memory moves every byte.
KernelCopy CopyInKernel(const SampleFile& /*sample*/, std::uint64_t /*from*/, OutputFile& /*output*/,
                        std::uint64_t /*to*/, const CopiedSoFar& /*copied_so_far*/) {
  return {0, false};
}

}  // namespace orvatel
