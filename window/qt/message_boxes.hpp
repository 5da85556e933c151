#pragma once

#include <string_view>

#include "box_texts.hpp"

class QWidget;

namespace orvatel::window {

// Shows the box for how a run ended, modal to owner; returns once it is closed.
void ShowOutcomeBox(QWidget& owner, Outcome outcome);

// Shows a failed run's error, captioned with the application's title: the
// words as FailureText (box_texts.hpp) gives them, and below them explanation when there is one
// (what the program was doing, on which file, and why it failed). The box
// belongs to no window and blocks them all until it is closed.
void ShowFailureBox(std::string_view words, std::string_view explanation = {});

}  // namespace orvatel::window
