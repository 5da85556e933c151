#pragma once

#include <string_view>

namespace orvatel::startup {

// Standard output, written a line at a time with CR LF line ends. Every write is
// checked: a closed or full output, or a reader that went away, raises an IoError.
class Console {
 public:
  void WriteLine(std::string_view text);
};

}  // namespace orvatel::startup
