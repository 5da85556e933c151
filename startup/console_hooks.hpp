#pragma once

#include "console.hpp"
#include "run_conversion.hpp"
#include "terminal_progress.hpp"

namespace orvatel::startup {

// Reports each outcome of a conversion as one line on the console. With a
// progress display (standard error is a terminal), a long copy shows there.
class ConsoleHooks final : public ConversionHooks {
 public:
  ConsoleHooks(Console& console, TerminalProgress* progress) : console_(console), progress_(progress) {}
  void Report(Outcome outcome) override;
  void SetProgress(int) override {}
  void SampleBytesCopied(std::uint64_t copied, std::uint64_t total) override;

 private:
  Console& console_;
  TerminalProgress* progress_;
};

}  // namespace orvatel::startup
