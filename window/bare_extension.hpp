#pragma once

#include <string_view>

namespace orvatel::window {

// The extension a file dialog puts on a name typed without one, in the form
// both toolkits' dialogs want it: without the leading "*" and "." of a pattern
// or a dotted extension, so "*.iff" gives "iff" and ".wav" gives "wav". Left
// whole otherwise, dots further in included.
constexpr std::string_view BareExtension(std::string_view extension) {
  const std::string_view::size_type start = extension.find_first_not_of("*.");
  return start == std::string_view::npos ? std::string_view() : extension.substr(start);
}

}  // namespace orvatel::window
