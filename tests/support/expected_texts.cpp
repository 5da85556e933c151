#include "expected_texts.hpp"

#include <algorithm>

namespace orvatel::test_support::expected {

std::string Converting(std::string_view input, std::string_view output) {
  return "Converting " + std::string(input) + " into " + std::string(output) + " ...\r\n";
}

// "Runtime error 217 at ", eight upper-case hexadecimal digits and CR LF. Checked
// by hand: <regex> would cost every build of the test support library several
// seconds of compiling.
bool IsRuntimeErrorLine(const std::string& text) {
  constexpr std::string_view kStart = "Runtime error 217 at ";
  constexpr std::string_view kEnd = "\r\n";
  constexpr std::size_t kDigits = 8;
  if (text.size() != kStart.size() + kDigits + kEnd.size() || !text.starts_with(kStart) || !text.ends_with(kEnd)) {
    return false;
  }
  const std::string_view digits = std::string_view(text).substr(kStart.size(), kDigits);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

}  // namespace orvatel::test_support::expected
