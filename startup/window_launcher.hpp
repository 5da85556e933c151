#pragma once

namespace orvatel::startup {

// Opens the conversion window and runs it until it is closed; returns the exit code.
int LaunchWindow(int argc, char** argv);

}  // namespace orvatel::startup
