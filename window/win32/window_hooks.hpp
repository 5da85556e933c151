#pragma once

#include <windows.h>

#include "run_conversion.hpp"

namespace orvatel::window {

// A run in the window reports through message boxes owned by the window and
// moves its progress bar. The bar goes back to 0 once the "Done !" box is closed.
class WindowHooks final : public ConversionHooks {
 public:
  WindowHooks(HWND form, HWND progress) : form_(form), progress_(progress) {}
  void Report(Outcome outcome) override;
  void SetProgress(int position) override;

 private:
  HWND form_;
  HWND progress_;
};

}  // namespace orvatel::window
