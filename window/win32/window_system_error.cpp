/*
 * Turns failed Win32 calls into exceptions.
 */
#include "window_system_error.hpp"

#include "last_system_error.hpp"

namespace orvatel::window {

WindowSystemError::WindowSystemError(ErrorNumber error) : std::runtime_error(DescribeSystemError(error)) {}

// Call this right after the checked call: another one may overwrite the last error.
void CheckSystemCall(bool succeeded) {
  if (!succeeded) throw WindowSystemError(LastSystemError());
}

}  // namespace orvatel::window
