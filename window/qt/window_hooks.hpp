#pragma once

#include "run_conversion.hpp"

class QProgressBar;
class QWidget;

namespace orvatel::window {

// A run in the window reports through message boxes owned by the window and
// moves its progress bar. The bar goes back to 0 once the "Done !" box is closed.
class WindowHooks final : public ConversionHooks {
 public:
  WindowHooks(QWidget& owner, QProgressBar& progress) : owner_(owner), progress_(progress) {}
  void Report(Outcome outcome) override;
  void SetProgress(int position) override;

 private:
  QWidget& owner_;
  QProgressBar& progress_;
};

}  // namespace orvatel::window
