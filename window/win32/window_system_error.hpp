#pragma once

#include <stdexcept>

// A Win32 call the window cannot do without failed.
namespace orvatel::window {

class WindowSystemError : public std::runtime_error {
 public:
  // error: the system error number (GetLastError); what() is the system's own
  // description of it.
  explicit WindowSystemError(int error);
  int error() const noexcept { return error_; }

 private:
  int error_;
};

// Raises WindowSystemError with the last system error unless succeeded.
void CheckSystemCall(bool succeeded);

}  // namespace orvatel::window
