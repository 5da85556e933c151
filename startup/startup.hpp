#pragma once

#include <functional>
#include <vector>

#include "file_name.hpp"

namespace orvatel::startup {

// The arguments as the platform gives them: bytes on POSIX, UTF-16 on Windows.
using NativeString = FileName::string_type;

// Everything the program does after the process is prepared: banner, argument
// scan, usage text, then one console conversion, or, without arguments, the
// window that open_window opens and runs until it is closed. Returns the exit
// code; an IoError leaves it when a conversion or a console write fails.
int RunStartup(const std::vector<NativeString>& arguments, const std::function<int()>& open_window);

}  // namespace orvatel::startup
