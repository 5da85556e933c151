#pragma once

#include <string>
#include <vector>

#include "file_system.hpp"
#include "io_error.hpp"
#include "run_conversion.hpp"

// Runs a conversion in the test's own process and records what it reported.
namespace orvatel::test_support {

class RecordingHooks final : public ConversionHooks {
 public:
  void Report(Outcome outcome) override { outcomes.push_back(outcome); }
  void SetProgress(int position) override { progress.push_back(position); }
  void SampleBytesCopied(std::uint64_t copied, std::uint64_t /*total*/) override { copied_counts.push_back(copied); }
  std::vector<Outcome> outcomes;
  std::vector<int> progress;
  std::vector<std::uint64_t> copied_counts;
};

struct RunResult {
  std::vector<Outcome> outcomes;
  std::vector<int> progress;
  std::vector<std::uint64_t> copied_counts;
  int failure_code = 0;     // 0 when the run ended normally
  std::string failure;      // the failure's message, as standard error shows it
};

inline RunResult Convert(FileSystem& files, const FileName& sample, const FileName& wave) {
  RecordingHooks hooks;
  RunResult result;
  try {
    RunConversion(files, {.sample = sample, .wave = wave}, hooks);
  } catch (const IoError& failure) {
    result.failure_code = static_cast<int>(failure.code());
    result.failure = failure.what();
  }
  result.outcomes = hooks.outcomes;
  result.progress = hooks.progress;
  result.copied_counts = hooks.copied_counts;
  return result;
}

}  // namespace orvatel::test_support
