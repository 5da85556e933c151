#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command line: which names it gives and how often it asks for the help text.
// Written for any character type: arguments are bytes on POSIX and UTF-16 on
// Windows, and reach the file system as they came.
namespace orvatel::startup {

template <class String>
struct CommandLine {
  String InputName;        // the sample file, empty when none was named
  String OutputName;       // the WAVE file, empty when none was named
  int usage_requests = 0;  // how many times "/?" was given
};

// The program's arguments without its own name and without empty ones (the shell
// has already split and unquoted them; an empty one is never an argument).
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv);

// True for an argument that is a switch: it begins with "/" and holds no other "/",
// so that "/?" and "/x" are switches while "/home/me/BLOOP.IFF" is a name.
template <class Char>
bool IsSwitch(std::basic_string_view<Char> argument) noexcept {
  return !argument.empty() && argument.front() == Char('/') &&
         argument.find(Char('/'), 1) == std::basic_string_view<Char>::npos;
}

template <class Char>
bool IsHelpSwitch(std::basic_string_view<Char> argument) noexcept {
  return argument.size() == 2 && argument[0] == Char('/') && argument[1] == Char('?');
}

// Takes the first two names as InputName and OutputName, counts "/?", and
// ignores every other switch and every further name.
template <class String>
CommandLine<String> ScanArguments(const std::vector<String>& arguments) {
  using View = std::basic_string_view<typename String::value_type>;
  CommandLine<String> line;
  for (const String& argument : arguments) {
    if (IsHelpSwitch(View(argument))) {
      ++line.usage_requests;
    } else if (IsSwitch(View(argument))) {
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
