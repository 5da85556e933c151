#pragma once

namespace orvatel::startup {

// Loads the window module (beside the program, else in the installed library
// folder), opens the conversion window and runs it until it is closed. Returns
// the exit code: 0 once the window is closed, 1 with one line on standard error
// when no window can open (no display, or the module cannot be loaded).
int LaunchWindow(int argc, char** argv);

}  // namespace orvatel::startup
