#include "expected_texts.hpp"

#include <regex>

namespace orvatel::test_support::expected {

std::string Converting(std::string_view input, std::string_view output) {
  return "Converting " + std::string(input) + " into " + std::string(output) + " ...\r\n";
}

bool IsRuntimeErrorLine(const std::string& text) {
  static const std::regex runtime_error_line("Runtime error 217 at [0-9A-F]{8}\r\n");
  return std::regex_match(text, runtime_error_line);
}

}  // namespace orvatel::test_support::expected
