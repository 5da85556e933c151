#pragma once

#include "file_io.hpp"

namespace orvatel {

// Whether two open files are one and the same file, whatever names reached them.
//
// The same device and file number say so. An overlay mount shows a file of its
// lower layer under the overlay's own device number but with the file number it
// has in that layer, so the file reached through the mount and the file reached
// directly differ in their device numbers only. So the same file number with the
// same size and the same modification time, to the nanosecond, counts as the
// same file on another device too: two different files agree on all of that by
// chance next to never, and taking them for one file only refuses a run.
bool IsSameFile(const file_io::FileFacts& a, const file_io::FileFacts& b) noexcept;

}  // namespace orvatel
