#pragma once

namespace orvatel::window {

// Qt aborts the process when its platform plugin cannot start (a display that
// does not answer, a missing plugin). While a guard lives, Qt's messages are
// held back, and a fatal one ends the process with one line on standard error
// naming the first problem Qt reported, and exit code 1. When the guard ends,
// the held messages go out as usual.
class PlatformStartGuard {
 public:
  PlatformStartGuard();
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace orvatel::window
