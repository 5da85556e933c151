#include "system_error.hpp"

#include <sys/stat.h>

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

// ENOENT says nothing about which part of the path is missing. Creating a file
// fails so only when a directory on the way is missing: "Invalid filename". An
// existing file that is missing is "File not found", unless its folder is too.
int CodeForFailedOpen(int error, const FileName& name, OpenPurpose purpose) {
  if (error != ENOENT) return CodeForSystemError(error);
  if (purpose == OpenPurpose::Creating) return io_code::kInvalidFilename;
  const FileName parent = name.parent_path();
  if (parent.empty()) return io_code::kFileNotFound;
  struct stat info {};
  const bool folder_exists = ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return folder_exists ? io_code::kFileNotFound : io_code::kInvalidFilename;
}

int NotAFileError() noexcept { return EINVAL; }

std::string DescribeSystemError(int error) { return std::strerror(error); }

}  // namespace orvatel
