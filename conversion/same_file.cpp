/*
 * Compares facts gathered beforehand, strongest evidence first; unknown identity counts as
 * different.
 */
#include "same_file.hpp"

namespace orvatel {

bool IsSameFile(const FileFacts& a, const FileFacts& b) noexcept {
  if (!a.identity || !b.identity) return false;
  if (a.identity->volume == b.identity->volume) return a.identity->file == b.identity->file;
  // Testing only a.modified is enough: a time missing from b alone compares unequal.
  if (a.size != b.size || !a.modified || a.modified != b.modified) return false;
  return a.identity->file == b.identity->file || a.layered || b.layered;
}

}  // namespace orvatel
