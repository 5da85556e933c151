// A long conversion shows one progress line on standard error while the sample
// bytes are copied, but only on a terminal, and erases it before the outcome or
// the failure is reported. Standard output stays the same byte for byte. The
// copy is slowed down by a preloaded library, so that a small file takes seconds.
#include <regex>
#include <string_view>
#include <vector>

#include "conversion_model.hpp"
#include "fault_fixture.hpp"

namespace orvatel::faults {
namespace {

constexpr std::size_t kSampleBytes = 2 * 1024 * 1024;

class ProgressLineTest : public FaultTest {
 protected:
  void SetUp() override {
    test_support::Bytes samples(kSampleBytes);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::byte>(i * 13 % 251);
    PutSample(test_support::PcmSampleFile({}, samples));
  }

  // 64 KiB every 50 ms: 32 steps, about 1.6 s for the whole copy. options may
  // bring other settings of the same preloaded library.
  ProcessResult RunSlowly(StandardError standard_error, ProcessOptions options = {}) {
    options.preload = ORVATEL_STAND_IN;
    options.environment.push_back("ORVATEL_SLOW_COPY=65536:50");
    options.standard_error = standard_error;
    options.error_file = Path("stderr.txt");
    return Run({"in.iff", "out.wav"}, options);
  }
};

// One or more drawings of the line, each from the start of the line, then the
// line blanked out and the cursor back at its start.
const std::regex kDrawnThenErased(
    R"(((\r {0,2}\d{1,3}% of 2\.0 MiB, \d+\.\d MiB/s, (\d+ s left|time left unknown)) *)+\r +\r)");

// The lines a person reads on a terminal that has shown these bytes: a carriage
// return takes the cursor back to the start of its line, a line feed to the start
// of the next (as a terminal's usual output setting has it), and any other byte
// takes the place under the cursor. Blanks at the end of a line, and empty lines
// at the end, show nothing.
std::vector<std::string> Screen(std::string_view shown) {
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  for (const char c : shown) {
    if (c == '\r' || c == '\n') {
      if (c == '\n') lines.emplace_back();
      column = 0;
      continue;
    }
    std::string& line = lines.back();
    if (column < line.size()) {
      line[column] = c;
    } else {
      line.push_back(c);
    }
    ++column;
  }
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST_F(ProgressLineTest, ShowsOnATerminalAndIsGoneBeforeDone) {
  const std::string before = ConvertingOutput("in.iff", "out.wav");
  const std::string& done = test_support::expected::kDone;
  const Bytes wave = test_support::ModelConversion(sample).output.value();
  {
    SCOPED_TRACE("standard error alone on a terminal");
    const ProcessResult result = RunSlowly(StandardError::Terminal);
    EXPECT_EQ(result.exit_code, 0) << Describe(result);
    EXPECT_EQ(result.out, before + done);
    EXPECT_TRUE(std::regex_match(result.err, kDrawnThenErased)) << Describe(result);
    EXPECT_EQ(test_support::ReadFile(Path("out.wav")), wave);
  }
  {
    // As in a shell, where both streams show on one terminal: only there does the
    // order of the line's erasing and Done ! show.
    SCOPED_TRACE("both streams on one terminal");
    ProcessOptions one_terminal;
    one_terminal.standard_output = StandardOutput::Terminal;
    const ProcessResult result = RunSlowly(StandardError::OutputsTerminal, one_terminal);
    EXPECT_EQ(result.exit_code, 0) << Describe(result);
    EXPECT_EQ(Screen(result.out), Screen(before + done)) << ::testing::PrintToString(result.out);
    ASSERT_TRUE(result.out.starts_with(before)) << ::testing::PrintToString(result.out);
    const std::string after = result.out.substr(before.size());
    EXPECT_TRUE(after.ends_with(done) &&
                std::regex_match(after.substr(0, after.size() - done.size()), kDrawnThenErased))
        << ::testing::PrintToString(after);
    EXPECT_EQ(test_support::ReadFile(Path("out.wav")), wave);
  }
}

TEST_F(ProgressLineTest, IsErasedBeforeAFailureIsReported) {
  ProcessOptions limited;
  // A file-size limit set as the format record is written, reached after about
  // 28 of the 32 steps, well after the line has appeared.

  limited.environment = {"ORVATEL_FSIZE_TRIGGER=20:1:" + std::to_string(kSampleBytes / 8 * 7)};
  const ProcessResult result = RunSlowly(StandardError::Terminal, limited);
  const std::string error_line = "orvatel: cannot write 'out.wav': Disk full (File too large)\n";
  ASSERT_TRUE(result.err.ends_with(error_line)) << Describe(result);
  EXPECT_TRUE(std::regex_match(result.err.substr(0, result.err.size() - error_line.size()), kDrawnThenErased))
      << Describe(result);
  ExpectFailure(result, ConvertingOutput("in.iff", "out.wav"), result.err);
}

TEST_F(ProgressLineTest, NeverWhenStandardErrorIsAPipeOrAFile) {
  for (const StandardError standard_error : {StandardError::Pipe, StandardError::File}) {
    const ProcessResult result = RunSlowly(standard_error);
    EXPECT_EQ(result.exit_code, 0) << Describe(result);
    EXPECT_EQ(result.out, ConvertingOutput("in.iff", "out.wav") + test_support::expected::kDone);
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(test_support::ReadFile(Path("stderr.txt")), test_support::Bytes{});
}

}  // namespace
}  // namespace orvatel::faults
