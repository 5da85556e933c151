#pragma once

#include <windows.h>

#include "system_error.hpp"

namespace orvatel {

// The error number the last failed call of the system left.
inline ErrorNumber LastSystemError() noexcept { return ErrorNumber(static_cast<int>(::GetLastError())); }

}  // namespace orvatel
