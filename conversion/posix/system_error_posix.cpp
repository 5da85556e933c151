#include "system_error.hpp"

#include <cerrno>
#include <cstring>

#include "io_error.hpp"

namespace orvatel {

int LastSystemError() noexcept { return errno; }

// POSIX numbers its errors differently from the codes with words; the causes
// that mean the same to the user are mapped onto them.
int CodeForSystemError(int error) noexcept {
  switch (error) {
    case ENOENT: return io_code::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return io_code::kInvalidFilename;
    case EMFILE:
    case ENFILE: return io_code::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return io_code::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return io_code::kDiskFull;
    default: return error;
  }
}

std::string DescribeSystemError(int error) { return std::strerror(error); }

}  // namespace orvatel
