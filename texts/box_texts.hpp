#pragma once

#include <string>
#include <string_view>

#include "outcome.hpp"

// What the window's message boxes say, the same for every window toolkit.
namespace orvatel::texts {

enum class BoxIcon { None, Warning, Stop };

struct OutcomeBox {
  const char* text;
  const char* caption;
  BoxIcon icon;
};

// The box for how a run ended.
OutcomeBox OutcomeBoxFor(Outcome outcome) noexcept;

// The failure box's text: the error's words, with a closing "." when they do
// not already end in "." or a character that sorts before it.
std::string FailureText(std::string_view words);

}  // namespace orvatel::texts
