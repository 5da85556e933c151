#include "command_line.hpp"

namespace orvatel::startup {

std::vector<std::string_view> ArgumentsOf(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.empty()) arguments.push_back(argument);
  }
  return arguments;
}

bool IsSwitch(std::string_view argument) noexcept {
  return argument.starts_with('/') && argument.find('/', 1) == std::string_view::npos;
}

CommandLine ScanArguments(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  for (const std::string_view argument : arguments) {
    if (argument == "/?") {
      ++line.usage_requests;
    } else if (IsSwitch(argument)) {
      continue;
    } else if (line.InputName.empty()) {
      line.InputName = argument;
    } else if (line.OutputName.empty()) {
      line.OutputName = argument;
    }
  }
  return line;
}

}  // namespace orvatel::startup
