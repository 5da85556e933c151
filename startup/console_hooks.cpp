/*
 * Passes copy counts to the progress display, when there is one, and erases that display before
 * writing an outcome line.
 */
#include "console_hooks.hpp"

#include "console_texts.hpp"

namespace orvatel::startup {

void ConsoleHooks::Report(Outcome outcome) {
  if (progress_ != nullptr) progress_->Erase();
  console_.WriteLine(texts::OutcomeLine(outcome));
}

void ConsoleHooks::SampleBytesCopied(std::uint64_t copied, std::uint64_t total) {
  if (progress_ != nullptr) progress_->Update(copied, total);
}

}  // namespace orvatel::startup
