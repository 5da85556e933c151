#pragma once

#include <optional>
#include <span>
#include <string_view>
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

// The WAVE file of sample as the reference model builds it, as it stands once
// every byte is in but before the sizes at 4 and 40 are patched.
Bytes BeforeSizePatches(const Bytes& sample);

// The first position p with sample[p..p+3] == marker (four bytes), trying every
// p from 0: the rule the program's search must agree with.
std::optional<std::size_t> NaiveFind(std::span<const std::byte> sample, std::string_view marker);

// The outcomes a run reports, in order, when the model says outcome.
std::vector<Outcome> ReportsFor(ModelOutcome outcome);

}  // namespace orvatel::test_support
