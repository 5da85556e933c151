#pragma once

#include <string>

#include "file_name.hpp"
#include "io_code.hpp"

// The platform's own error numbers (errno on POSIX, GetLastError() on Windows)
// and what they mean to the user.
namespace orvatel {

// An error number of the system; 0 is none. A type of its own, so that it is
// never taken for an I/O code, whose numbers mean other things.
class ErrorNumber {
 public:
  constexpr ErrorNumber() noexcept = default;
  constexpr explicit ErrorNumber(int value) noexcept : value_(value) {}
  constexpr int value() const noexcept { return value_; }
  constexpr explicit operator bool() const noexcept { return value_ != 0; }
  friend constexpr bool operator==(ErrorNumber, ErrorNumber) noexcept = default;

 private:
  int value_ = 0;
};

// What a failed system call was doing. Some causes have a number for each: an
// I/O fault is a read fault on a read and a write fault on a write.
enum class SystemCall { Reading, Writing, Other };

// The I/O code for a system error number: Windows' own number of the same
// meaning (on Windows, the number itself), so that the words of a code with
// words only ever show for their own cause. Every other cause reads "I/O error N".
IoCode CodeForSystemError(ErrorNumber error, SystemCall call) noexcept;

// Why a file was being opened: to read an existing one, or to create one.
enum class OpenPurpose { Reading, Creating };

// The I/O code for a failed open of name: CodeForSystemError's, except where
// the system's number does not tell a missing file from a missing folder on its
// path (POSIX's ENOENT): then the code says which.
IoCode CodeForFailedOpen(ErrorNumber error, const FileName& name, OpenPurpose purpose);

// The system's error number for an output name that designates a device, a FIFO
// or a socket instead of a file: EINVAL on POSIX, ERROR_INVALID_NAME on Windows.
ErrorNumber NotAFileError() noexcept;
// The system's error number for a call it does not have: ENOSYS on POSIX,
// ERROR_CALL_NOT_IMPLEMENTED on Windows.
ErrorNumber NotImplementedError() noexcept;

// The system's own description of the error number.
std::string DescribeSystemError(ErrorNumber error);

}  // namespace orvatel
