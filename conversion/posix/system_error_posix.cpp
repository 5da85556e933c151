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
  IoCode code;
};

// The causes that mean the same to the user as a code with words keep the words
// (a missing folder on the path is "Invalid filename", a read-only file system
// "File access denied", a full disk or quota or a file too large "Disk full").
// EIO is missing here: its number depends on the call (see CodeForSystemError).
constexpr Equivalent kEquivalents[] = {
    {ENOENT, IoCode::FileNotFound},
    {ENOTDIR, IoCode::InvalidFilename},
    {ENAMETOOLONG, IoCode::InvalidFilename},
    {ELOOP, IoCode::InvalidFilename},
    {EMFILE, IoCode::TooManyOpenFiles},
    {ENFILE, IoCode::TooManyOpenFiles},
    {EACCES, IoCode::AccessDenied},
    {EPERM, IoCode::AccessDenied},
    {EROFS, IoCode::AccessDenied},
    {EISDIR, IoCode::AccessDenied},
    {ENOSPC, IoCode::DiskFull},
    {EDQUOT, IoCode::DiskFull},
    {EFBIG, IoCode::DiskFull},
    {EPIPE, IoCode{windows::kBrokenPipe}},
    {EBADF, IoCode{windows::kInvalidHandle}},
    {ENOMEM, IoCode{windows::kNotEnoughMemory}},
    {ENOEXEC, IoCode{windows::kBadFormat}},
    {ECHILD, IoCode{windows::kWaitNoChildren}},
    {EFAULT, IoCode{windows::kNoAccess}},
    {EBUSY, IoCode{windows::kBusy}},
    // An executable that is running: Windows refuses to open it for writing with
    // the sharing violation.
    {ETXTBSY, IoCode{windows::kSharingViolation}},
    {EEXIST, IoCode{windows::kFileExists}},
    {EXDEV, IoCode{windows::kNotSameDevice}},
    // A device that is not there, also a socket opened as a file.
    {ENODEV, IoCode{windows::kBadUnit}},
    {ENXIO, IoCode{windows::kBadUnit}},
    {EINVAL, IoCode{windows::kInvalidParameter}},
    // An operation the device does not have.
    {ENOTTY, IoCode{windows::kInvalidFunction}},
    {ESPIPE, IoCode{windows::kSeekOnDevice}},
    {EMLINK, IoCode{windows::kTooManyLinks}},
    {EDEADLK, IoCode{windows::kPossibleDeadlock}},
    {ENOLCK, IoCode{windows::kLockFailed}},
    {ENOSYS, IoCode{windows::kCallNotImplemented}},
    {ENOTEMPTY, IoCode{windows::kDirectoryNotEmpty}},
    {ENOTSUP, IoCode{windows::kNotSupported}},
    {EOPNOTSUPP, IoCode{windows::kNotSupported}},
    {EOVERFLOW, IoCode{windows::kArithmeticOverflow}},
    {EILSEQ, IoCode{windows::kNoUnicodeTranslation}},
    {ECANCELED, IoCode{windows::kOperationAborted}},
    {ENOMEDIUM, IoCode{windows::kNoMediaInDrive}},
    {EMEDIUMTYPE, IoCode{windows::kUnrecognizedMedia}},
    {ETIME, IoCode{windows::kTimeout}},
    {ENOSR, IoCode{windows::kNoSystemResources}},
    {ENOTUNIQ, IoCode{windows::kDuplicateName}},
    // What file systems report for a block whose checksum fails, and for damage
    // found in their own structures.
    {EBADMSG, IoCode{windows::kCrc}},
    {EUCLEAN, IoCode{windows::kFileCorrupt}},
    // The errors of sockets and networks, as Windows Sockets numbers them.
    {EINTR, IoCode{windows::kSockets + 4}},
    {EAGAIN, IoCode{windows::kSockets + 35}},
    {EINPROGRESS, IoCode{windows::kSockets + 36}},
    {EALREADY, IoCode{windows::kSockets + 37}},
    {ENOTSOCK, IoCode{windows::kSockets + 38}},
    {EDESTADDRREQ, IoCode{windows::kSockets + 39}},
    {EMSGSIZE, IoCode{windows::kSockets + 40}},
    {EPROTOTYPE, IoCode{windows::kSockets + 41}},
    {ENOPROTOOPT, IoCode{windows::kSockets + 42}},
    {EPROTONOSUPPORT, IoCode{windows::kSockets + 43}},
    {ESOCKTNOSUPPORT, IoCode{windows::kSockets + 44}},
    {EPFNOSUPPORT, IoCode{windows::kSockets + 46}},
    {EAFNOSUPPORT, IoCode{windows::kSockets + 47}},
    {EADDRINUSE, IoCode{windows::kSockets + 48}},
    {EADDRNOTAVAIL, IoCode{windows::kSockets + 49}},
    {ENETDOWN, IoCode{windows::kSockets + 50}},
    {ENETUNREACH, IoCode{windows::kSockets + 51}},
    {ENETRESET, IoCode{windows::kSockets + 52}},
    {ECONNABORTED, IoCode{windows::kSockets + 53}},
    {ECONNRESET, IoCode{windows::kSockets + 54}},
    {ENOBUFS, IoCode{windows::kSockets + 55}},
    {EISCONN, IoCode{windows::kSockets + 56}},
    {ENOTCONN, IoCode{windows::kSockets + 57}},
    {ESHUTDOWN, IoCode{windows::kSockets + 58}},
    {ETOOMANYREFS, IoCode{windows::kSockets + 59}},
    {ETIMEDOUT, IoCode{windows::kSockets + 60}},
    {ECONNREFUSED, IoCode{windows::kSockets + 61}},
    {EHOSTDOWN, IoCode{windows::kSockets + 64}},
    {EHOSTUNREACH, IoCode{windows::kSockets + 65}},
    {EUSERS, IoCode{windows::kSockets + 68}},
    {ESTALE, IoCode{windows::kSockets + 70}},
    {EREMOTE, IoCode{windows::kSockets + 71}},
};

// An errno with no Windows number of its meaning (ENOTBLK, ECHRNG, ENOKEY, ...)
// becomes this plus its own value: "I/O error 1000000015" for errno 15. Every
// such number has bit 29 set, which Windows leaves to programs for their own
// errors: it is no Windows error and no code with words.
constexpr int kOwnErrorBase = 1'000'000'000;

}  // namespace

IoCode CodeForSystemError(ErrorNumber error, SystemCall call) noexcept {
  if (error.value() == EIO) {
    switch (call) {
      case SystemCall::Reading: return IoCode{windows::kReadFault};
      case SystemCall::Writing: return IoCode{windows::kWriteFault};
      case SystemCall::Other: break;
    }
    return IoCode{windows::kIoDevice};
  }
  const auto* found = std::find_if(std::begin(kEquivalents), std::end(kEquivalents),
                                   [error](const Equivalent& equivalent) { return equivalent.error == error.value(); });
  return found != std::end(kEquivalents) ? found->code : IoCode{kOwnErrorBase + error.value()};
}

// ENOENT says nothing about which part of the path is missing. Creating a file
// fails so only when a directory on the way is missing: "Invalid filename". An
// existing file that is missing is "File not found", unless its folder is too.
IoCode CodeForFailedOpen(ErrorNumber error, const FileName& name, OpenPurpose purpose) {
  if (error.value() != ENOENT) return CodeForSystemError(error, SystemCall::Other);
  if (purpose == OpenPurpose::Creating) return IoCode::InvalidFilename;
  const FileName parent = name.parent_path();
  if (parent.empty()) return IoCode::FileNotFound;
  struct stat info {};
  const bool folder_exists = ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return folder_exists ? IoCode::FileNotFound : IoCode::InvalidFilename;
}

ErrorNumber NotAFileError() noexcept { return ErrorNumber(EINVAL); }

ErrorNumber NotImplementedError() noexcept { return ErrorNumber(ENOSYS); }

std::string DescribeSystemError(ErrorNumber error) { return std::strerror(error.value()); }

}  // namespace orvatel
