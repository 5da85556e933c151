#include "same_file.hpp"

namespace orvatel {

bool IsSameFile(const file_io::FileFacts& a, const file_io::FileFacts& b) noexcept {
  if (!a.identity || !b.identity) return false;
  if (*a.identity == *b.identity) return true;
  return a.identity->file == b.identity->file && a.size == b.size && a.modified && a.modified == b.modified;
}

}  // namespace orvatel
