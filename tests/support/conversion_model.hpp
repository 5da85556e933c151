#pragma once

#include <optional>
#include <vector>

#include "outcome.hpp"
#include "sample_builder.hpp"

// What a conversion of a sample file must produce, worked out the slow and obvious
// way (one position at a time, one byte at a time), independently of the program.
namespace orvatel::test_support {

enum class ModelOutcome { EmptyThenNotValid, NotValid, NotPcm, Done, Failure };

struct ModelResult {
  ModelOutcome outcome = ModelOutcome::Failure;
  int failure_code = 0;           // the I/O error's code when outcome is Failure
  std::optional<Bytes> output;    // the output file's bytes; nullopt when it is never touched
};

ModelResult ModelConversion(std::span<const std::byte> sample);

// The outcomes a run reports, in order, when the model says outcome.
std::vector<Outcome> ReportsFor(ModelOutcome outcome);

}  // namespace orvatel::test_support
