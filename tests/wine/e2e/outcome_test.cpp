// The four ways a conversion ends without a failure, each with exit code 0.
#include <gtest/gtest.h>

#include <ostream>

#include "block_size.hpp"
#include "console_fixture.hpp"
#include "conversion_model.hpp"
#include "expected_texts.hpp"

namespace orvatel::e2e {
namespace {

using namespace std::string_literals;
using namespace test_support::expected;
using test_support::Bytes;

struct OutcomeCase {
  const char* name;
  Bytes sample;
  std::string lines;  // what follows the "Converting" line
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

// Stereo samples behind a chunk of another kind, the format record after them,
// over more than two of the program's reading blocks: both marker searches and
// the copy cross block ends.
Bytes SampleOverSeveralBlocks() {
  Bytes samples(2 * kBlockSize + 40'000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::byte(i * 7 % 251);
  return test_support::SampleContainer({test_support::Chunk("NAME", test_support::ToBytes("chime")), test_support::Chunk("DATA", samples),
                                   test_support::Chunk("FRMT", test_support::FormatRecord{.channels = 2}.ToBytes())});
}

class OutcomeTest : public ConsoleTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, ReportsTheOutcomeAndWritesOnlyAWholeWave) {
  const Bytes& sample = GetParam().sample;
  PutFile(L"in.iff", sample);
  const FolderContents before = Contents();
  const auto result = Run(L"orvatel in.iff out.wav");
  EXPECT_EQ(result.out, kBanner + Converting("in.iff", "out.wav") + GetParam().lines);
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.err, "");
  const bool done = test_support::ModelConversion(sample).outcome == test_support::ModelOutcome::Done;
  EXPECT_EQ(Contents(), done ? WithConversion(before, sample, L"out.wav") : before);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"Done", test_support::SmallExample(), kDone},
        OutcomeCase{"DoneOverSeveralBlocks", SampleOverSeveralBlocks(), kDone},
        OutcomeCase{"Empty", {}, kEmptyFile + kNotValid},
        OutcomeCase{"NotValid", test_support::ToBytes("FORM\0\0\0\x04WAVE"s), kNotValid},
        OutcomeCase{"NotPcm", test_support::PcmSampleFile({.format_tag = 0xFFFE}, test_support::ToBytes("abcd")), kNotPcm}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::e2e
