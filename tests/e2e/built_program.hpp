#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvatel::test_support {

// A program of this build as the end-to-end tests start it: in a build for
// another machine, under that machine's emulator (qemu-user), as CMake names it
// in ORVATEL_TEST_EMULATOR, its parts separated by "|".
inline std::vector<std::string> BuiltProgram(const std::string& path) {
  std::vector<std::string> command;
  const std::string_view emulator = ORVATEL_TEST_EMULATOR;
  for (std::size_t at = 0; at < emulator.size();) {
    std::size_t end = emulator.find('|', at);
    if (end == std::string_view::npos) end = emulator.size();
    if (end > at) command.emplace_back(emulator.substr(at, end - at));
    at = end + 1;
  }
  command.push_back(path);
  return command;
}

}  // namespace orvatel::test_support
