// Runs the built program and checks what a user sees: the exact bytes on standard
// output, the exit code, the error line, the files it leaves.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <regex>

#include "built_program.hpp"
#include "process_runner.hpp"
#include "sample_builder.hpp"
#include "temp_dir.hpp"

namespace orvatel {
namespace {

using namespace std::string_literals;
using testing::Bytes;
using testing::ReadFile;
using testing::RunProcess;
using testing::WriteFile;

const std::string kProgram = ORVATEL_PROGRAM;
const std::string kBanner = "Orvatel v0.2 by Quellmor\r\n\r\n";
const std::string kUsage =
    "Usage:  ORVATEL /?\r\n"
    "        ORVATEL [IFF filename]\r\n"
    "        ORVATEL [IFF filename] [WAV filename]\r\n"
    "\r\n"
    "         /?              shows this help\r\n"
    "        [IFF filename]   IFF audio format file you want to convert.\r\n"
    "        [WAV filename]   target name for the converted file.\r\n"
    "                         Will be \"out.wav\" if not supplied.\r\n"
    "        no parameters :  launched windowed\r\n"
    "\r\n"
    "Example: ORVATEL /?\r\n"
    "               or\r\n"
    "         ORVATEL BLOOP.IFF BLOOP.WAV\r\n";
const std::string kDone = "Done !\r\n";

class ConsoleTest : public ::testing::Test {
 protected:
  testing::ProcessResult Run(const std::vector<std::string>& arguments, testing::ProcessOptions options = {}) {
    if (options.working_directory.empty()) options.working_directory = dir.path();
    return RunProcess(testing::BuiltProgram(kProgram), arguments, options);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }

  testing::TempDir dir;
  const Bytes example = testing::SmallExample();
};

struct CommandCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string out;
  std::vector<std::string> outputs;  // files that must exist afterwards, beside in.iff
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public ConsoleTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandLineTest, PrintsExactlyAndConvertsWhatIsNamed) {
  WriteFile(dir / "in.iff", example);
  const auto result = Run(GetParam().arguments);
  EXPECT_EQ(result.out, GetParam().out);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  std::vector<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename() != "in.iff") present.push_back(entry.path().filename());
  }
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, GetParam().outputs);
  EXPECT_EQ(ReadFile(dir / "in.iff"), example);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineTest,
    ::testing::Values(
        CommandCase{"HelpAlone", {"/?"}, kBanner + kUsage, {}},
        CommandCase{"OtherSwitchesOnly", {"/x", "/", "/?x"}, kBanner, {}},
        CommandCase{"HelpTwice", {"/?", "/?"}, kBanner + kUsage + kUsage, {}},
        CommandCase{"HelpThenName", {"/?", "in.iff"},
                    kBanner + kUsage + "Converting in.iff into out.iff ...\r\n" + kDone, {"out.iff"}},
        CommandCase{"NameThenHelp", {"in.iff", "/?", "b.wav"},
                    kBanner + kUsage + "Converting in.iff into b.wav ...\r\n" + kDone, {"b.wav"}},
        CommandCase{"OneNameWritesOutIff", {"in.iff"}, kBanner + "Converting in.iff into out.iff ...\r\n" + kDone,
                    {"out.iff"}},
        CommandCase{"ThirdNameIgnored", {"in.iff", "a.wav", "b.wav"},
                    kBanner + "Converting in.iff into a.wav ...\r\n" + kDone, {"a.wav"}},
        CommandCase{"EmptyArgumentsSkipped", {"", "in.iff", "", "a.wav"},
                    kBanner + "Converting in.iff into a.wav ...\r\n" + kDone, {"a.wav"}},
        CommandCase{"DashNameIsAName", {"in.iff", "-o.wav"}, kBanner + "Converting in.iff into -o.wav ...\r\n" + kDone,
                    {"-o.wav"}},
        CommandCase{"BlanksAndQuotesInName", {"in.iff", "my \"best\" take.wav"},
                    kBanner + "Converting in.iff into my \"best\" take.wav ...\r\n" + kDone, {"my \"best\" take.wav"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsoleTest, ConvertsTheSmallExampleByteForByte) {
  WriteFile(dir / "BLOOP.IFF", example);
  const auto result = Run({"BLOOP.IFF", "BLOOP.WAV"});
  EXPECT_EQ(result.out, kBanner + "Converting BLOOP.IFF into BLOOP.WAV ...\r\n" + kDone);
  const std::string expected =
      "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0"s
      "\x01\x00\x01\x00\x44\xAC\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00"s
      "data\x04\0\0\0\x11\x22\x33\x44"s;
  EXPECT_EQ(ReadFile(dir / "BLOOP.WAV"), testing::ToBytes(expected));
}

TEST_F(ConsoleTest, AbsolutePathsAreNames) {
  WriteFile(dir / "in.iff", example);
  const auto result = Run({dir / "in.iff", dir / "out.wav"});
  EXPECT_EQ(result.out, kBanner + "Converting " + (dir / "in.iff") + " into " + (dir / "out.wav") + " ...\r\n" + kDone);
  EXPECT_TRUE(Exists("out.wav"));
}

struct OutcomeCase {
  const char* name;
  Bytes sample;
  std::string lines;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class OutcomeTest : public ConsoleTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, ReportsTheOutcomeAndWritesNothing) {
  WriteFile(dir / "in.iff", GetParam().sample);
  const auto result = Run({"in.iff", "out.wav"});
  EXPECT_EQ(result.out, kBanner + "Converting in.iff into out.wav ...\r\n" + GetParam().lines);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(Exists("out.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"Empty", {}, "Error: Empty file !\r\nError !  This is not a valid WAVE file\r\n"},
        OutcomeCase{"NotSamp", testing::ToBytes("FORM\0\0\0\x04WAVE"s), "Error !  This is not a valid WAVE file\r\n"},
        OutcomeCase{"NotPcm",
                    testing::PcmSampleFile({.format_tag = 0xFFFE}, testing::ToBytes("abcd")),
                    "Error !  This is not an uncompressed IFF audio file.\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

const std::regex kRuntimeErrorLine("Runtime error 217 at [0-9A-F]{8}\r\n");

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string err;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ConsoleTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, EndsWithRuntimeErrorAndExplains) {
  WriteFile(dir / "in.iff", example);
  WriteFile(dir / "short.iff", testing::ToBytes("FORM\0\0\0\x04SAMP"s));
  WriteFile(dir / "tiny.iff", testing::ToBytes("F"));
  const auto& args = GetParam().arguments;
  const auto result = Run(args);
  const std::string converting = "Converting " + args[0] + " into " + args[1] + " ...\r\n";
  ASSERT_TRUE(result.out.starts_with(kBanner + converting)) << result.out;
  EXPECT_TRUE(std::regex_match(result.out.substr(kBanner.size() + converting.size()), kRuntimeErrorLine)) << result.out;
  EXPECT_EQ(result.err, GetParam().err);
  EXPECT_EQ(result.exit_code, 217);
  EXPECT_EQ(ReadFile(dir / "in.iff"), example);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(
        FailureCase{"MissingSample", {"BLOOP.IFF", "out.wav"},
                    "orvatel: cannot open 'BLOOP.IFF': File not found (No such file or directory)\n"},
        FailureCase{"MissingFolder", {"in.iff", "nowhere/out.wav"},
                    "orvatel: cannot create 'nowhere/out.wav': Invalid filename (No such file or directory)\n"},
        FailureCase{"OutputIsTheSample", {"in.iff", "./in.iff"},
                    "orvatel: cannot create './in.iff': I/O error 32 (it is the sample file itself)\n"},
        FailureCase{"ShorterThanTheSignature", {"tiny.iff", "out.wav"},
                    "orvatel: cannot read 'tiny.iff': Read beyond end of file (the file holds 1 byte; bytes 8 to 11 "
                    "were asked for)\n"},
        FailureCase{"NoFormatChunk", {"short.iff", "out.wav"},
                    "orvatel: cannot read 'short.iff': Read beyond end of file (no \"FRMT\" marker in the file)\n"},
        FailureCase{"FullDevice", {"in.iff", "/dev/full"},
                    "orvatel: cannot write '/dev/full': Disk full (No space left on device)\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// Habits from other tools: these are file names here, and stay so. Only when such
// a file is missing does the error line point at the help switch.
TEST_F(ConsoleTest, DashedNamesThatAreMissingPointToTheHelp) {
  for (const std::string name : {"--help", "-h", "--version"}) {
    const auto result = Run({name});
    const std::string before = kBanner + "Converting " + name + " into out.iff ...\r\n";
    ASSERT_TRUE(result.out.starts_with(before)) << result.out;
    EXPECT_TRUE(std::regex_match(result.out.substr(before.size()), kRuntimeErrorLine)) << result.out;
    EXPECT_EQ(result.err, "orvatel: cannot open '" + name +
                              "': File not found (No such file or directory) (for help: orvatel /?)\n");
    EXPECT_EQ(result.exit_code, 217);
  }
}

TEST_F(ConsoleTest, DashedNameOfAnExistingFileConverts) {
  WriteFile(dir / "-h", example);
  const auto result = Run({"-h", "--version"});
  EXPECT_EQ(result.out, kBanner + "Converting -h into --version ...\r\n" + kDone);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(dir / "--version").size(), example.size());
}

TEST_F(ConsoleTest, ShortCopyIsDiskFullNeverDone) {
  const Bytes samples(100'000, std::byte{0x5A});
  WriteFile(dir / "in.iff", testing::PcmSampleFile({}, samples));
  testing::ProcessOptions limited;
  limited.file_size_limit = 50'000;
  const auto result = Run({"in.iff", "out.wav"}, limited);
  EXPECT_EQ(result.exit_code, 217);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.out.find("Done"), std::string::npos);
  EXPECT_EQ(result.err, "orvatel: cannot write 'out.wav': Disk full (File too large)\n");
  // The header still has no sizes: the state of a run cut short in the copy.
  const Bytes output = ReadFile(dir / "out.wav");
  ASSERT_EQ(output.size(), 50'000u);
  EXPECT_EQ(Bytes(output.begin() + 4, output.begin() + 8), Bytes(4));
  EXPECT_EQ(Bytes(output.begin() + 40, output.begin() + 44), Bytes(4));
}

TEST_F(ConsoleTest, ClosedStandardOutputIsAFailureNotASignal) {
  WriteFile(dir / "in.iff", example);
  testing::ProcessOptions closed;
  closed.close_stdout = true;
  const auto result = Run({"in.iff", "out.wav"}, closed);
  EXPECT_EQ(result.exit_code, 217);
  EXPECT_EQ(result.err, "orvatel: cannot write to standard output: I/O error 9 (Bad file descriptor)\n");
  EXPECT_FALSE(Exists("out.wav"));
}

// The sample file is opened for reading only: one the user may not write converts.
TEST_F(ConsoleTest, ReadOnlySampleConverts) {
  WriteFile(dir / "in.iff", example);
  ASSERT_EQ(::chmod((dir / "in.iff").c_str(), 0444), 0);
  std::vector<std::string> command = testing::BuiltProgram(kProgram);
  if (::geteuid() == 0) {
    // Root may write anything; run as an ordinary user so the permission counts.
    // The program is copied beside the files: the build folder may be closed to that user.
    const std::string copy = dir / "orvatel";
    std::filesystem::copy_file(kProgram, copy);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    command = testing::BuiltProgram(copy);
    command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  }
  testing::ProcessOptions in_folder;
  in_folder.working_directory = dir.path();
  const auto result = RunProcess(command, {"in.iff", "out.wav"}, in_folder);
  EXPECT_EQ(result.out, kBanner + "Converting in.iff into out.wav ...\r\n" + kDone) << result.err;
  EXPECT_EQ(ReadFile(dir / "in.iff"), example);
}

}  // namespace
}  // namespace orvatel
