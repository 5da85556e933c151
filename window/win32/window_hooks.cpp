#include "window_hooks.hpp"

#include <commctrl.h>

#include "message_boxes.hpp"

namespace orvatel::window {

void WindowHooks::Report(Outcome outcome) {
  ShowOutcomeBox(form_, outcome);
  if (outcome == Outcome::Done) SetProgress(0);
}

void WindowHooks::SetProgress(int position) {
  ::SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  // The run holds the message loop up; the bar shows its new value now.
  ::UpdateWindow(progress_);
}

}  // namespace orvatel::window
