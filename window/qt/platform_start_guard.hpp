#pragma once

#include "window_entry.hpp"

namespace orvatel::window {

// Qt aborts the process when its platform plugin cannot start (a display that
// does not answer, a missing plugin). While a guard lives, Qt's messages are
// held back, and a fatal one ends the process with exit code 1 once report has
// heard the first problem Qt reported, which start-up writes as one line. When the guard ends,
// the held messages go out as usual.
class PlatformStartGuard {
 public:
  explicit PlatformStartGuard(NoWindowReport report);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace orvatel::window
