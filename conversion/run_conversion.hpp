#pragma once

#include <string>

#include "outcome.hpp"

namespace orvatel {

// What a front end does with the events of a run: the console writes lines, the
// window shows message boxes and moves its progress bar.
class ConversionHooks {
 public:
  virtual ~ConversionHooks() = default;
  virtual void Report(Outcome outcome) = 0;
  // Positions 1 (signature accepted), 5 (format record next) and 100 (finished).
  virtual void SetProgress(int position) = 0;
};

// Converts the sample file input_name into the WAVE file output_name. Normal ends
// are reported through hooks; a failed file operation leaves as an IoError after
// both files are closed, and the output keeps the state it had reached. The
// sample file is only ever read.
void RunConversion(const std::string& input_name, const std::string& output_name, ConversionHooks& hooks);

}  // namespace orvatel
