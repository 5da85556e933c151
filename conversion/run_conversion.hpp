#pragma once

#include <cstdint>

#include "file_name.hpp"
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
  // How many of the total sample bytes are copied so far, after each block of
  // the copy. For a front end that shows long copies; the default ignores it.
  virtual void SampleBytesCopied(std::uint64_t /*copied*/, std::uint64_t /*total*/) {}
};

// Converts the sample file input_name into the WAVE file output_name. Normal ends
// are reported through hooks; a failed file operation leaves as an IoError after
// both files are closed, and the output keeps the state it had reached. The
// sample file is only ever read.
void RunConversion(const FileName& input_name, const FileName& output_name, ConversionHooks& hooks);

}  // namespace orvatel
