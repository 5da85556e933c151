#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvatel::startup {

// What the arguments ask for.
struct CommandLine {
  std::string InputName;   // the sample file, empty when none was named
  std::string OutputName;  // the WAVE file, empty when none was named
  int usage_requests = 0;  // how many times "/?" was given
};

// The program's arguments without its own name and without empty ones (the shell
// has already split and unquoted them; an empty one is never an argument).
std::vector<std::string_view> ArgumentsOf(int argc, const char* const* argv);

// True for an argument that is a switch: it begins with "/" and holds no other "/",
// so that "/?" and "/x" are switches while "/home/me/BLOOP.IFF" is a name.
bool IsSwitch(std::string_view argument) noexcept;

// Takes the first two names as InputName and OutputName, counts "/?", and
// ignores every other switch and every further name.
CommandLine ScanArguments(const std::vector<std::string_view>& arguments);

}  // namespace orvatel::startup
