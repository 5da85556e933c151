#pragma once

#include <string>
#include <vector>

#include "file_name.hpp"
#include "io_error.hpp"
#include "run_conversion.hpp"

// Runs a conversion in the test's own process and records what it reported.
namespace orvatel::test_support {

class RecordingHooks final : public ConversionHooks {
 public:
  void Report(Outcome outcome) override { outcomes.push_back(outcome); }
  void SetProgress(int position) override { progress.push_back(position); }
  std::vector<Outcome> outcomes;
  std::vector<int> progress;
};

struct RunResult {
  std::vector<Outcome> outcomes;
  std::vector<int> progress;
  int failure_code = 0;  // 0 when the run ended normally
};

inline RunResult Convert(const FileName& input, const FileName& output) {
  RecordingHooks hooks;
  RunResult result;
  try {
    RunConversion(input, output, hooks);
  } catch (const IoError& failure) {
    result.failure_code = failure.code();
  }
  result.outcomes = hooks.outcomes;
  result.progress = hooks.progress;
  return result;
}

}  // namespace orvatel::test_support
