#include "kernel_copy.hpp"

namespace orvatel {

// Windows copies ranges between open files only through the program (CopyFileEx
// takes whole files by name), so every sample byte goes through memory.
KernelCopy CopyInKernel(const SampleFile&, std::uint64_t, OutputFile&, std::uint64_t, const CopiedSoFar&) {
  return {};
}

}  // namespace orvatel
