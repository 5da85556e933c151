#pragma once

#include "file_system.hpp"

namespace orvatel {

// Whether two open files are one and the same file, whatever names reached them.
//
// The same device and file number say so. An overlay mount shows a file of its
// lower layer under the overlay's own device number, with the file number it has
// in that layer, or (with xino) that number with high bits set to tell the
// layers apart. So on another device, the same size and modification time, to
// the nanosecond, count as the same file when the file number is the same too,
// or when either file lies on an overlay: two different files agree on all of
// that by chance next to never, and taking them for one file only refuses a run.
bool IsSameFile(const FileFacts& a, const FileFacts& b) noexcept;

}  // namespace orvatel
