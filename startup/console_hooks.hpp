#pragma once

#include "console.hpp"
#include "run_conversion.hpp"

namespace orvatel::startup {

// Reports each outcome of a conversion as one line on the console.
class ConsoleHooks final : public ConversionHooks {
 public:
  explicit ConsoleHooks(Console& console) : console_(console) {}
  void Report(Outcome outcome) override;
  void SetProgress(int) override {}

 private:
  Console& console_;
};

}  // namespace orvatel::startup
