#pragma once

#include <string_view>
#include <vector>

namespace orvatel::startup {

// Everything the program does after the process is prepared: banner, argument
// scan, usage text, one console conversion or the window. Returns the exit code;
// an IoError leaves it when a conversion or a console write fails.
int RunStartup(const std::vector<std::string_view>& arguments, int argc, char** argv);

}  // namespace orvatel::startup
