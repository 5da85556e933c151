#pragma once

#include <string>

#include "file_name.hpp"

// The platform's own error numbers (errno on POSIX, GetLastError() on Windows)
// and what they mean to the user.
namespace orvatel {

// The error number the last failed system call left.
int LastSystemError() noexcept;

// What a failed system call was doing. Some causes have a number for each: an
// I/O fault is a read fault on a read and a write fault on a write.
enum class SystemCall { Reading, Writing, Other };

// The I/O error code for a system error number: Windows' own number of the same
// meaning (on Windows, the number itself), so that the words of a code with
// words only ever show for their own cause. Every other cause reads "I/O error N".
int CodeForSystemError(int error, SystemCall call) noexcept;

// Why a file was being opened: to read an existing one, or to create one.
enum class OpenPurpose { Reading, Creating };

// The I/O error code for a failed open of name: CodeForSystemError's, except
// where the system's number does not tell a missing file from a missing folder
// on its path (POSIX's ENOENT): then the code says which.
int CodeForFailedOpen(int error, const FileName& name, OpenPurpose purpose);

// The system's error number for an output name that designates a device, a FIFO
// or a socket instead of a file: EINVAL on POSIX, ERROR_INVALID_NAME on Windows.
int NotAFileError() noexcept;

// The system's own description of the error number.
std::string DescribeSystemError(int error);

}  // namespace orvatel
