#pragma once

#include "window_entry.hpp"

namespace orvatel::window {

// Opens the conversion window and runs its message loop until the window is
// closed; returns the exit code: 0, or 1 once report has heard why no window
// could open.
int RunWindow(NoWindowReport report);

}  // namespace orvatel::window
