#pragma once

#include <stdexcept>

#include "system_error.hpp"

// A Win32 call the window cannot do without failed.
namespace orvatel::window {

class WindowSystemError : public std::runtime_error {
 public:
  // error: the system error number (GetLastError); what() is the system's own
  // description of it.
  explicit WindowSystemError(ErrorNumber error);
};

// Raises WindowSystemError with the last system error unless succeeded.
void CheckSystemCall(bool succeeded);

}  // namespace orvatel::window
