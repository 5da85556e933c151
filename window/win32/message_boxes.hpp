#pragma once

#include <windows.h>

#include <string_view>

#include "box_texts.hpp"

namespace orvatel::window {

// Shows the box for how a run ended, owned by form (which the box disables
// while it is up); returns once it is closed.
void ShowOutcomeBox(HWND form, Outcome outcome);

// Shows a failed run's error, captioned with the application's title: the
// words as FailureText (box_texts.hpp) gives them, then a blank line and
// explanation when there is one (what the program was doing, on which file,
// and why it failed). The box belongs to no window; form stays disabled while
// it is up and is active again afterwards.
void ShowFailureBox(HWND form, std::string_view words, std::string_view explanation = {});

}  // namespace orvatel::window
