/*
 * Runs the conversion on a sample held in memory and compares what it did with what the reference
 * model expects. Compare puts the sample and an earlier output into a fresh MemoryFileSystem,
 * calls Convert, and gathers a line of text for each kind of difference, so an empty string means
 * agreement. The model's result is kept in model_, and Summary puts such a result into a few
 * words.
 */
#include "model_check.hpp"

#include <sstream>
#include <string>
#include <vector>

#include "memory_files.hpp"
#include "recorded_run.hpp"

namespace orvatel::test_support {
namespace {

// An output file that the run must either replace or leave exactly as it was.
const Bytes kEarlierOutput = ToBytes("an earlier output, longer than some new ones will be");

// The positions of the progress bar that a run reaches before it ends as the model says.
std::vector<int> ProgressFor(const ModelResult& model, std::size_t sample_size) {
  switch (model.outcome) {
    case ModelOutcome::EmptyThenNotValid:
    case ModelOutcome::NotValid: return {};
    case ModelOutcome::NotPcm: return {1};
    case ModelOutcome::Done: return {1, 5, 100};
    case ModelOutcome::Failure:
      if (model.output) return {1, 5};
      // With no output begun, a sample under 12 bytes fails before the first position is reached.
      // Longer ones, such as one without a FRMT marker, fail after it.
      return sample_size < 12 ? std::vector<int>{} : std::vector<int>{1};
  }
  return {};
}

std::string Describe(const std::vector<int>& positions) {
  std::string text = "{";
  for (const int position : positions) {
    text += ' ';
    text += std::to_string(position);
  }
  return text + " }";
}

std::string Describe(const std::vector<Outcome>& outcomes) {
  // Indexed by the enumerator's value, so the names must stand in the order of Outcome, and a new
  // outcome needs a name here.
  static const char* const kNames[] = {"Empty", "NotValid", "NotPcm", "Done"};
  std::string text = "{";
  for (const Outcome outcome : outcomes) text += std::string(" ") + kNames[static_cast<int>(outcome)];
  return text + " }";
}

// Where two byte strings first differ, for a readable report.
std::string FirstDifference(const Bytes& actual, const Bytes& expected) {
  // Stops at the end of the shorter string: 44 bytes that match the start of 52 give a first
  // difference at byte 44.
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::ostringstream text;
  text << actual.size() << " bytes where " << expected.size() << " were expected, first difference at byte " << at;
  return text.str();
}

}  // namespace

std::string ModelCheck::Compare(std::span<const std::byte> sample) {
  const Bytes sample_bytes(sample.begin(), sample.end());
  MemoryFileSystem files;
  files.Add("sample.iff", sample_bytes);
  files.Add("output.wav", kEarlierOutput);

  const RunResult run = Convert(files, "sample.iff", "output.wav");
  model_ = ModelConversion(sample);

  std::string differences;
  if (run.outcomes != ReportsFor(model_.outcome)) {
    differences += "reported " + Describe(run.outcomes) + ", expected " + Describe(ReportsFor(model_.outcome)) + "\n";
  }
  if (run.progress != ProgressFor(model_, sample.size())) {
    differences += "progress " + Describe(run.progress) + ", expected " + Describe(ProgressFor(model_, sample.size())) + "\n";
  }
  if (run.failure_code != model_.failure_code) {
    differences += "failure code " + std::to_string(run.failure_code) + ", expected " +
                   std::to_string(model_.failure_code) + "\n";
  }
  const Bytes output = files["output.wav"].Contents();
  // Without a model output the earlier file must still be there byte for byte, so a run that
  // merely emptied it is reported too.
  const Bytes& expected_output = model_.output ? *model_.output : kEarlierOutput;
  if (output != expected_output) {
    differences += std::string(model_.output ? "output: " : "output should be untouched: ") +
                   FirstDifference(output, expected_output) + "\n";
  }
  if (files["sample.iff"].Contents() != sample_bytes) differences += "the sample file changed\n";
  return differences;
}

std::string Summary(const ModelResult& result) {
  switch (result.outcome) {
    case ModelOutcome::EmptyThenNotValid: return "Empty, NotValid";
    case ModelOutcome::NotValid: return "NotValid";
    case ModelOutcome::NotPcm: return "NotPcm";
    case ModelOutcome::Done: return "Done";
    case ModelOutcome::Failure:
      // The added words tell a failure after the output was begun from one that left the file
      // untouched, even where the codes are equal.
      return "I/O error " + std::to_string(result.failure_code) + (result.output ? ", output begun" : "");
  }
  return {};
}

}  // namespace orvatel::test_support
