#include "model_check.hpp"

#include <sstream>
#include <vector>

#include "io_error.hpp"
#include "run_conversion.hpp"

namespace orvatel::test_support {
namespace {

// An output file that the run must either replace or leave exactly as it was.
const Bytes kEarlierOutput = ToBytes("an earlier output, longer than some new ones will be");

class RecordingHooks final : public ConversionHooks {
 public:
  void Report(Outcome outcome) override { outcomes.push_back(outcome); }
  void SetProgress(int) override {}
  std::vector<Outcome> outcomes;
};

std::string Describe(const std::vector<Outcome>& outcomes) {
  static const char* const kNames[] = {"Empty", "NotValid", "NotPcm", "Done"};
  std::string text = "{";
  for (const Outcome outcome : outcomes) text += std::string(" ") + kNames[static_cast<int>(outcome)];
  return text + " }";
}

// Where two byte strings first differ, for a readable report.
std::string FirstDifference(const Bytes& actual, const Bytes& expected) {
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::ostringstream text;
  text << actual.size() << " bytes where " << expected.size() << " were expected, first difference at byte " << at;
  return text.str();
}

}  // namespace

ModelCheck::ModelCheck(std::filesystem::path folder)
    : sample_path_(folder / "sample.iff"), output_path_(folder / "output.wav") {}

std::string ModelCheck::Compare(std::span<const std::byte> sample) {
  const Bytes sample_bytes(sample.begin(), sample.end());
  WriteFile(sample_path_, sample_bytes);
  WriteFile(output_path_, kEarlierOutput);

  RecordingHooks hooks;
  int failure_code = 0;
  try {
    RunConversion(sample_path_, output_path_, hooks);
  } catch (const IoError& failure) {
    failure_code = failure.code();
  }
  model_ = ModelConversion(sample);

  std::string differences;
  if (hooks.outcomes != ReportsFor(model_.outcome)) {
    differences += "reported " + Describe(hooks.outcomes) + ", expected " + Describe(ReportsFor(model_.outcome)) + "\n";
  }
  if (failure_code != model_.failure_code) {
    differences += "failure code " + std::to_string(failure_code) + ", expected " +
                   std::to_string(model_.failure_code) + "\n";
  }
  const Bytes output = ReadFile(output_path_);
  const Bytes& expected_output = model_.output ? *model_.output : kEarlierOutput;
  if (output != expected_output) {
    differences += std::string(model_.output ? "output: " : "output should be untouched: ") +
                   FirstDifference(output, expected_output) + "\n";
  }
  if (ReadFile(sample_path_) != sample_bytes) differences += "the sample file changed\n";
  return differences;
}

std::string Summary(const ModelResult& result) {
  switch (result.outcome) {
    case ModelOutcome::EmptyThenNotValid: return "Empty, NotValid";
    case ModelOutcome::NotValid: return "NotValid";
    case ModelOutcome::NotPcm: return "NotPcm";
    case ModelOutcome::Done: return "Done";
    case ModelOutcome::Failure:
      return "I/O error " + std::to_string(result.failure_code) + (result.output ? ", output begun" : "");
  }
  return {};
}

}  // namespace orvatel::test_support
