#pragma once

// How start-up opens the conversion window and hears that none can open. On
// Linux the window is a module that start-up loads by name; on Windows it is
// linked into the program.
namespace orvatel::window {

// Called once when no window can open, with the reason in words; start-up writes
// the line. The window then returns 1, or the process ends with 1.
using NoWindowReport = void (*)(const char* reason);

// The window module's one export: opens the window, runs it until it is closed
// and returns the exit code.
using WindowModuleMain = int (*)(int argc, char** argv, NoWindowReport report);
inline constexpr char kWindowModuleEntryPoint[] = "orvatel_window_main";

}  // namespace orvatel::window
