#include "system_files.hpp"

namespace orvatel {

// For the platforms that cannot copy a range between two open files inside the
// system: Windows (CopyFileEx takes whole files by name), and C libraries without
// copy_file_range. The copy through memory moves every byte.
ErrorNumber SystemFile::CopyInsideTo(File& /*to*/, const CopyPlan& /*plan*/, const CopiedSoFar& /*copied_so_far*/,
                                     std::uint64_t& copied) {
  copied = 0;
  return NotImplementedError();
}

}  // namespace orvatel
