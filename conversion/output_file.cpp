#include "output_file.hpp"

#include "io_error.hpp"

namespace orvatel {

void OutputFile::Close() {
  if (const int error = handle_.Close()) ThrowSystemError(error, "cannot close", name_);
}

}  // namespace orvatel
