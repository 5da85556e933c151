#pragma once

#include <string>

// The platform's own error numbers (errno on POSIX, GetLastError() on Windows)
// and what they mean to the user.
namespace orvatel {

// The error number the last failed system call left.
int LastSystemError() noexcept;

// The I/O error code for a system error number: the number itself where it is
// one of the codes with words, otherwise mapped onto them or kept as it is.
int CodeForSystemError(int error) noexcept;

// The system's own description of the error number.
std::string DescribeSystemError(int error);

}  // namespace orvatel
