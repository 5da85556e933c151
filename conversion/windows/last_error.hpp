#pragma once

#include <string>

#include "io_error.hpp"
#include "system_error.hpp"

namespace orvatel {

// Raises the I/O error for the Windows call that has just failed. The error
// number is read before anything else runs: building a string could allocate
// and change it. Pass names already built for that reason.
[[noreturn]] inline void ThrowLastError(const char* action, const std::string& name,
                                        const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
  const int error = LastSystemError();
  ThrowSystemError(error, action, name, file, line);
}

}  // namespace orvatel
