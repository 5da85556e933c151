#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion_model.hpp"
#include "expected_texts.hpp"
#include "process_checks.hpp"
#include "process_runner.hpp"
#include "sample_builder.hpp"
#include "temp_dir.hpp"

namespace orvatel::faults {

using test_support::BeforeSizePatches;
using test_support::Bytes;
using test_support::ExpectFailure;
using test_support::LargeSample;
using test_support::Prefix;
using test_support::ZeroedRange;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::StandardError;
using test_support::StandardOutput;

// What standard output holds once the conversion of input into output has begun.
std::string ConvertingOutput(const std::string& input, const std::string& output);

// A folder of its own for each test, with a sample file in it, where the program
// runs. Every test checks at the end that the sample file is exactly as it was.
class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the sample file in.iff (readable by everyone).
  void PutSample(const Bytes& bytes);
  // Runs the program in the test folder with these arguments.
  ProcessResult Run(const std::vector<std::string>& arguments, ProcessOptions options = {});
  // Runs it as an ordinary user (nobody) when the tests run as root, since root
  // ignores permissions: from a copy of the program that user may execute, in a
  // folder that user may read.
  ProcessResult RunUnprivileged(const std::vector<std::string>& arguments, ProcessOptions options = {});

  std::string Path(const std::string& name) const { return dir / name; }
  bool Exists(const std::string& name) const;

  test_support::TempDir dir;
  Bytes sample = test_support::SmallExample();
};

}  // namespace orvatel::faults
