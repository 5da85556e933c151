#include "window_system_error.hpp"

#include "system_error.hpp"

namespace orvatel::window {

WindowSystemError::WindowSystemError(int error) : std::runtime_error(DescribeSystemError(error)), error_(error) {}

void CheckSystemCall(bool succeeded) {
  if (!succeeded) throw WindowSystemError(LastSystemError());
}

}  // namespace orvatel::window
