#include "system_error.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "io_error.hpp"

namespace orvatel {
namespace {

// The codes are Windows' error numbers, the words are the codes' own (io_error.hpp),
// and POSIX numbers its errors differently: errno 5 is an I/O fault, Windows' 5 is
// "File access denied". So every errno is turned into the Windows number of the
// same meaning, and the system's own text (strerror) stays in the explanation.
//
// Windows numbers, by the names Windows gives them:
namespace windows {
constexpr int kInvalidFunction = 1;           // ERROR_INVALID_FUNCTION
constexpr int kInvalidHandle = 6;             // ERROR_INVALID_HANDLE
constexpr int kNotEnoughMemory = 8;           // ERROR_NOT_ENOUGH_MEMORY
constexpr int kBadFormat = 11;                // ERROR_BAD_FORMAT
constexpr int kNotSameDevice = 17;            // ERROR_NOT_SAME_DEVICE
constexpr int kBadUnit = 20;                  // ERROR_BAD_UNIT: "cannot find the device specified"
constexpr int kCrc = 23;                      // ERROR_CRC: "Data error (cyclic redundancy check)"
constexpr int kWriteFault = 29;               // ERROR_WRITE_FAULT
constexpr int kReadFault = 30;                // ERROR_READ_FAULT
constexpr int kSharingViolation = 32;         // ERROR_SHARING_VIOLATION
constexpr int kNotSupported = 50;             // ERROR_NOT_SUPPORTED
constexpr int kDuplicateName = 52;            // ERROR_DUP_NAME (on the network)
constexpr int kFileExists = 80;               // ERROR_FILE_EXISTS
constexpr int kInvalidParameter = 87;         // ERROR_INVALID_PARAMETER
constexpr int kBrokenPipe = 109;              // ERROR_BROKEN_PIPE
constexpr int kCallNotImplemented = 120;      // ERROR_CALL_NOT_IMPLEMENTED
constexpr int kWaitNoChildren = 128;          // ERROR_WAIT_NO_CHILDREN
constexpr int kSeekOnDevice = 132;            // ERROR_SEEK_ON_DEVICE
constexpr int kDirectoryNotEmpty = 145;       // ERROR_DIR_NOT_EMPTY
constexpr int kLockFailed = 167;              // ERROR_LOCK_FAILED
constexpr int kBusy = 170;                    // ERROR_BUSY
constexpr int kArithmeticOverflow = 534;      // ERROR_ARITHMETIC_OVERFLOW
constexpr int kOperationAborted = 995;        // ERROR_OPERATION_ABORTED
constexpr int kNoAccess = 998;                // ERROR_NOACCESS: invalid access to memory
constexpr int kNoMediaInDrive = 1112;         // ERROR_NO_MEDIA_IN_DRIVE
constexpr int kNoUnicodeTranslation = 1113;   // ERROR_NO_UNICODE_TRANSLATION
constexpr int kIoDevice = 1117;               // ERROR_IO_DEVICE: the general I/O device error
constexpr int kPossibleDeadlock = 1131;       // ERROR_POSSIBLE_DEADLOCK
constexpr int kTooManyLinks = 1142;           // ERROR_TOO_MANY_LINKS
constexpr int kFileCorrupt = 1392;            // ERROR_FILE_CORRUPT
constexpr int kNoSystemResources = 1450;      // ERROR_NO_SYSTEM_RESOURCES
constexpr int kTimeout = 1460;                // ERROR_TIMEOUT
constexpr int kUnrecognizedMedia = 1785;      // ERROR_UNRECOGNIZED_MEDIA
// Windows Sockets numbers its errors 10000 plus the BSD errno of the same name.
constexpr int kSockets = 10000;               // WSABASEERR
}  // namespace windows

struct Equivalent {
  int error;  // errno
  int code;
};

// The causes that mean the same to the user as a code with words keep the words
// (a missing folder on the path is "Invalid filename", a read-only file system
// "File access denied", a full disk or quota or a file too large "Disk full").
// EIO is missing here: its number depends on the call (see CodeForSystemError).
constexpr Equivalent kEquivalents[] = {
    {ENOENT, io_code::kFileNotFound},
    {ENOTDIR, io_code::kInvalidFilename},
    {ENAMETOOLONG, io_code::kInvalidFilename},
    {ELOOP, io_code::kInvalidFilename},
    {EMFILE, io_code::kTooManyOpenFiles},
    {ENFILE, io_code::kTooManyOpenFiles},
    {EACCES, io_code::kAccessDenied},
    {EPERM, io_code::kAccessDenied},
    {EROFS, io_code::kAccessDenied},
    {EISDIR, io_code::kAccessDenied},
    {ENOSPC, io_code::kDiskFull},
    {EDQUOT, io_code::kDiskFull},
    {EFBIG, io_code::kDiskFull},
    {EPIPE, windows::kBrokenPipe},
    {EBADF, windows::kInvalidHandle},
    {ENOMEM, windows::kNotEnoughMemory},
    {ENOEXEC, windows::kBadFormat},
    {ECHILD, windows::kWaitNoChildren},
    {EFAULT, windows::kNoAccess},
    {EBUSY, windows::kBusy},
    // An executable that is running: Windows refuses to open it for writing with
    // the sharing violation.
    {ETXTBSY, windows::kSharingViolation},
    {EEXIST, windows::kFileExists},
    {EXDEV, windows::kNotSameDevice},
    // A device that is not there, also a socket opened as a file.
    {ENODEV, windows::kBadUnit},
    {ENXIO, windows::kBadUnit},
    {EINVAL, windows::kInvalidParameter},
    // An operation the device does not have.
    {ENOTTY, windows::kInvalidFunction},
    {ESPIPE, windows::kSeekOnDevice},
    {EMLINK, windows::kTooManyLinks},
    {EDEADLK, windows::kPossibleDeadlock},
    {ENOLCK, windows::kLockFailed},
    {ENOSYS, windows::kCallNotImplemented},
    {ENOTEMPTY, windows::kDirectoryNotEmpty},
    {ENOTSUP, windows::kNotSupported},
    {EOPNOTSUPP, windows::kNotSupported},
    {EOVERFLOW, windows::kArithmeticOverflow},
    {EILSEQ, windows::kNoUnicodeTranslation},
    {ECANCELED, windows::kOperationAborted},
    {ENOMEDIUM, windows::kNoMediaInDrive},
    {EMEDIUMTYPE, windows::kUnrecognizedMedia},
    {ETIME, windows::kTimeout},
    {ENOSR, windows::kNoSystemResources},
    {ENOTUNIQ, windows::kDuplicateName},
    // What file systems report for a block whose checksum fails, and for damage
    // found in their own structures.
    {EBADMSG, windows::kCrc},
    {EUCLEAN, windows::kFileCorrupt},
    // The errors of sockets and networks, as Windows Sockets numbers them.
    {EINTR, windows::kSockets + 4},
    {EAGAIN, windows::kSockets + 35},
    {EINPROGRESS, windows::kSockets + 36},
    {EALREADY, windows::kSockets + 37},
    {ENOTSOCK, windows::kSockets + 38},
    {EDESTADDRREQ, windows::kSockets + 39},
    {EMSGSIZE, windows::kSockets + 40},
    {EPROTOTYPE, windows::kSockets + 41},
    {ENOPROTOOPT, windows::kSockets + 42},
    {EPROTONOSUPPORT, windows::kSockets + 43},
    {ESOCKTNOSUPPORT, windows::kSockets + 44},
    {EPFNOSUPPORT, windows::kSockets + 46},
    {EAFNOSUPPORT, windows::kSockets + 47},
    {EADDRINUSE, windows::kSockets + 48},
    {EADDRNOTAVAIL, windows::kSockets + 49},
    {ENETDOWN, windows::kSockets + 50},
    {ENETUNREACH, windows::kSockets + 51},
    {ENETRESET, windows::kSockets + 52},
    {ECONNABORTED, windows::kSockets + 53},
    {ECONNRESET, windows::kSockets + 54},
    {ENOBUFS, windows::kSockets + 55},
    {EISCONN, windows::kSockets + 56},
    {ENOTCONN, windows::kSockets + 57},
    {ESHUTDOWN, windows::kSockets + 58},
    {ETOOMANYREFS, windows::kSockets + 59},
    {ETIMEDOUT, windows::kSockets + 60},
    {ECONNREFUSED, windows::kSockets + 61},
    {EHOSTDOWN, windows::kSockets + 64},
    {EHOSTUNREACH, windows::kSockets + 65},
    {EUSERS, windows::kSockets + 68},
    {ESTALE, windows::kSockets + 70},
    {EREMOTE, windows::kSockets + 71},
};

// An errno with no Windows number of its meaning (ENOTBLK, ECHRNG, ENOKEY, ...)
// becomes this plus its own value: "I/O error 1000000015" for errno 15. Every
// such number has bit 29 set, which Windows leaves to programs for their own
// errors: it is no Windows error and no code with words.
constexpr int kOwnErrorBase = 1'000'000'000;

}  // namespace

int LastSystemError() noexcept { return errno; }

int CodeForSystemError(int error, SystemCall call) noexcept {
  if (error == EIO) {
    switch (call) {
      case SystemCall::Reading: return windows::kReadFault;
      case SystemCall::Writing: return windows::kWriteFault;
      case SystemCall::Other: break;
    }
    return windows::kIoDevice;
  }
  const auto* found = std::find_if(std::begin(kEquivalents), std::end(kEquivalents),
                                   [error](const Equivalent& equivalent) { return equivalent.error == error; });
  return found != std::end(kEquivalents) ? found->code : kOwnErrorBase + error;
}

// ENOENT says nothing about which part of the path is missing. Creating a file
// fails so only when a directory on the way is missing: "Invalid filename". An
// existing file that is missing is "File not found", unless its folder is too.
int CodeForFailedOpen(int error, const FileName& name, OpenPurpose purpose) {
  if (error != ENOENT) return CodeForSystemError(error, SystemCall::Other);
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
