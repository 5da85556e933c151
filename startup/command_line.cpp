/*
 * Copies argv from index 1 onward in order, so an argc of 0 or 1 gives an empty list.
 */
#include "command_line.hpp"

namespace orvatel::startup {

std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (!argument.empty()) arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace orvatel::startup
