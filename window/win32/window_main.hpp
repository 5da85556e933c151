#pragma once

namespace orvatel::window {

// Opens the conversion window and runs its message loop until the window is
// closed; returns the exit code (0).
int RunWindow();

}  // namespace orvatel::window
