/*
 * Passes a run's outcome and positions to the widgets; an outcome other than Done leaves the bar
 * where it stands.
 */
#include "window_hooks.hpp"

#include <QProgressBar>

#include "message_boxes.hpp"

namespace orvatel::window {

void WindowHooks::Report(Outcome outcome) {
  ShowOutcomeBox(owner_, outcome);
  if (outcome == Outcome::Done) progress_.setValue(0);
}

void WindowHooks::SetProgress(int position) { progress_.setValue(position); }

}  // namespace orvatel::window
