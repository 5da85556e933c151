// Standard output that cannot take what the program says. Every write to it is
// checked: the run ends with exit code 217 and a line on standard error, never
// with a death by signal, and a run cut short before the conversion writes nothing.
#include "conversion_model.hpp"
#include "fault_fixture.hpp"

namespace orvatel::faults {
namespace {

struct ConsoleCase {
  const char* name;
  StandardOutput standard_output;
  std::string output_file;  // where standard output goes, for StandardOutput::File
  std::string error_line;
};
// Test names show the case's name, not its bytes.
void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

class StandardOutputTest : public FaultTest, public ::testing::WithParamInterface<ConsoleCase> {};

// The banner is the first write, so it is the one that fails.
TEST_P(StandardOutputTest, FailsAtTheBannerAndConvertsNothing) {
  ProcessOptions options;
  options.standard_output = GetParam().standard_output;
  options.output_file = GetParam().output_file;
  const ProcessResult result = Run({"in.iff", "out.wav"}, options);
  EXPECT_EQ(result.exit_code, 217) << Describe(result);
  EXPECT_EQ(result.err, GetParam().error_line);
  EXPECT_FALSE(Exists("out.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, StandardOutputTest,
    ::testing::Values(
        ConsoleCase{"ReaderGone", StandardOutput::ReaderGone, "",
                    "orvatel: cannot write to standard output: I/O error 109 (Broken pipe)\n"},
        ConsoleCase{"FullDevice", StandardOutput::File, "/dev/full",
                    "orvatel: cannot write to standard output: Disk full (No space left on device)\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// Standard output appended to a log file that reaches the file-size limit in the
// middle of the "Done !" line: the WAVE file is complete, but the report of it
// failed, so the run does not end as a success.
TEST_F(FaultTest, LimitReachedWhileReportingDone) {
  // The log already holds a lot, so that the limit leaves room for every other file.
  const Bytes earlier_runs(64 * 1024, std::byte{'.'});
  test_support::WriteFile(Path("console.log"), earlier_runs);
  const std::string before_done = ConvertingOutput("in.iff", "out.wav");
  ProcessOptions options;
  options.standard_output = StandardOutput::File;
  options.output_file = Path("console.log");
  options.file_size_limit = earlier_runs.size() + before_done.size() + 3;  // room for "Don"

  const ProcessResult result = Run({"in.iff", "out.wav"}, options);
  EXPECT_EQ(result.exit_code, 217) << Describe(result);
  EXPECT_EQ(result.err, "orvatel: cannot write to standard output: Disk full (File too large)\n");
  EXPECT_EQ(test_support::ReadFile(Path("console.log")),
            test_support::Join({earlier_runs, test_support::ToBytes(before_done + "Don")}));
  EXPECT_EQ(test_support::ReadFile(Path("out.wav")), test_support::ModelConversion(sample).output.value());
}

}  // namespace
}  // namespace orvatel::faults
