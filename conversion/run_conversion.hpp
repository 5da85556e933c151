#pragma once

#include <cstdint>

#include "file_name.hpp"
#include "file_system.hpp"
#include "outcome.hpp"

namespace orvatel {

// What a front end does with the events of a run: the console writes lines, the
// window shows message boxes and moves its progress bar.
class ConversionHooks {
 public:
  // The positions of the progress bar, out of 100.
  static constexpr int kSignatureAccepted = 1;
  static constexpr int kFormatRecordNext = 5;
  static constexpr int kFinished = 100;

  virtual ~ConversionHooks() = default;
  virtual void Report(Outcome outcome) = 0;
  virtual void SetProgress(int position) = 0;
  // How many of the total sample bytes are copied so far, after each block of
  // the copy. For a front end that shows long copies; the default ignores it.
  virtual void SampleBytesCopied(std::uint64_t /*copied*/, std::uint64_t /*total*/) {}
};

// The two files of a conversion, by name, so that neither can be given for the other.
struct ConversionFiles {
  FileName sample;
  FileName wave;
};

// Converts the sample file into the WAVE file, both in files. Normal ends are
// reported through hooks; a failed file operation leaves as an IoError after
// both files are closed, and the WAVE file keeps the state it had reached. The
// sample file is only ever read.
void RunConversion(FileSystem& files, const ConversionFiles& names, ConversionHooks& hooks);

}  // namespace orvatel
