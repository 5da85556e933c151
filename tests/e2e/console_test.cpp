// Runs the built program and checks what a user sees: the exact bytes on standard
// output, the exit code, the error line, the files it leaves.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>

#include "built_program.hpp"
#include "expected_texts.hpp"
#include "process_checks.hpp"
#include "process_runner.hpp"
#include "sample_builder.hpp"
#include "temp_dir.hpp"
#include "wave_header.hpp"

namespace orvatel {
namespace {

using namespace std::string_literals;
using namespace test_support::expected;
using test_support::Bytes;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::ReadFile;
using test_support::ExpectFailure;
using test_support::WriteFile;

const std::string kProgram = ORVATEL_PROGRAM;

class ConsoleTest : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& arguments, ProcessOptions options = {}) {
    if (options.working_directory.empty()) options.working_directory = dir.path();
    return test_support::RunProcess(test_support::BuiltProgram(kProgram), arguments, options);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }


  test_support::TempDir dir;
  const Bytes example = test_support::SmallExample();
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
        CommandCase{"HelpThenName", {"/?", "in.iff"}, kBanner + kUsage + Converting("in.iff", "out.iff") + kDone,
                    {"out.iff"}},
        CommandCase{"NameThenHelp", {"in.iff", "/?", "b.wav"}, kBanner + kUsage + Converting("in.iff", "b.wav") + kDone,
                    {"b.wav"}},
        CommandCase{"OneNameWritesOutIff", {"in.iff"}, kBanner + Converting("in.iff", "out.iff") + kDone, {"out.iff"}},
        CommandCase{"ThirdNameIgnored", {"in.iff", "a.wav", "b.wav"}, kBanner + Converting("in.iff", "a.wav") + kDone,
                    {"a.wav"}},
        CommandCase{"EmptyArgumentsSkipped", {"", "in.iff", "", "a.wav"},
                    kBanner + Converting("in.iff", "a.wav") + kDone, {"a.wav"}},
        CommandCase{"DashNameIsAName", {"in.iff", "-o.wav"}, kBanner + Converting("in.iff", "-o.wav") + kDone,
                    {"-o.wav"}},
        CommandCase{"BlanksAndQuotesInName", {"in.iff", "my \"best\" take.wav"},
                    kBanner + Converting("in.iff", "my \"best\" take.wav") + kDone, {"my \"best\" take.wav"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsoleTest, ConvertsTheSmallExampleByteForByte) {
  WriteFile(dir / "BLOOP.IFF", example);
  const auto result = Run({"BLOOP.IFF", "BLOOP.WAV"});
  EXPECT_EQ(result.out, kBanner + Converting("BLOOP.IFF", "BLOOP.WAV") + kDone);
  EXPECT_EQ(ReadFile(dir / "BLOOP.WAV"), test_support::SmallExampleWave());
}

TEST_F(ConsoleTest, AbsolutePathsAreNames) {
  WriteFile(dir / "in.iff", example);
  const auto result = Run({dir / "in.iff", dir / "out.wav"});
  EXPECT_EQ(result.out, kBanner + Converting(dir / "in.iff", dir / "out.wav") + kDone);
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
  EXPECT_EQ(result.out, kBanner + Converting("in.iff", "out.wav") + GetParam().lines);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(Exists("out.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"Empty", {}, kEmptyFile + kNotValid},
        OutcomeCase{"NotSamp", test_support::ToBytes("FORM\0\0\0\x04WAVE"s), kNotValid},
        OutcomeCase{"NotPcm", test_support::PcmSampleFile({.format_tag = 0xFFFE}, test_support::ToBytes("abcd")), kNotPcm}),
    [](const auto& p) { return std::string(p.param.name); });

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
  WriteFile(dir / "short.iff", test_support::ToBytes("FORM\0\0\0\x04SAMP"s));
  WriteFile(dir / "tiny.iff", test_support::ToBytes("F"));
  const auto& args = GetParam().arguments;
  const auto result = Run(args);
  ExpectFailure(result, kBanner + Converting(args[0], args[1]), GetParam().err);
  EXPECT_EQ(ReadFile(dir / "in.iff"), example);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(
        FailureCase{"MissingSample", {"BLOOP.IFF", "out.wav"},
                    "orvatel: cannot open 'BLOOP.IFF': File not found (No such file or directory)\n"},
        // Standard output shows the name as given; standard error, which a terminal
        // shows, writes its controls out.
        FailureCase{"ControlCharactersInTheName", {"\x1B[2Jgone\n\x9B.iff", "out.wav"},
                    "orvatel: cannot open '\\033[2Jgone\\n\\233.iff': File not found (No such file or directory)\n"},
        FailureCase{"MissingFolder", {"in.iff", "nowhere/out.wav"},
                    "orvatel: cannot create 'nowhere/out.wav': Invalid filename (No such file or directory)\n"},
        FailureCase{"OutputIsTheSample", {"in.iff", "./in.iff"},
                    "orvatel: cannot create './in.iff': I/O error 32 (it is the sample file itself)\n"},
        FailureCase{"ShorterThanTheSignature", {"tiny.iff", "out.wav"},
                    "orvatel: cannot read 'tiny.iff': Read beyond end of file (the file holds 1 byte; bytes 8 to 11 "
                    "were asked for)\n"},
        FailureCase{"NoFormatChunk", {"short.iff", "out.wav"},
                    "orvatel: cannot read 'short.iff': Read beyond end of file (no \"FRMT\" marker in the file)\n"},
        FailureCase{"OutputIsADevice", {"in.iff", "/dev/full"},
                    "orvatel: cannot create '/dev/full': I/O error 87 (it is a character device, not a file)\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// A name holds any byte but "/" and NUL: line ends that make it pose as the
// program's own lines, escape sequences that act on a terminal. On a terminal
// the "Converting" line shows them escaped, as standard error does; into a pipe
// or a file they go byte for byte, for whatever reads them.
struct HostileNamesCase {
  const char* name;
  test_support::StandardOutput standard_output;
  bool escaped;
};

// Names the case in test listings.
void PrintTo(const HostileNamesCase& c, std::ostream* os) { *os << c.name; }

class HostileNamesTest : public ConsoleTest, public ::testing::WithParamInterface<HostileNamesCase> {};

TEST_P(HostileNamesTest, EscapedOnATerminalOnly) {
  const std::string input = "broken\nDone !\nx.iff";
  const std::string output = "\x1B]0;retitled\a\x1B[31mred.wav";
  WriteFile(dir / input, example);
  ProcessOptions options;
  options.standard_output = GetParam().standard_output;
  options.output_file = dir / "standard output";
  const auto result = Run({input, output}, options);

  const std::string shown = GetParam().escaped
                                ? Converting("broken\\nDone !\\nx.iff", "\\033]0;retitled\\a\\033[31mred.wav")
                                : Converting(input, output);
  std::string written = result.out;
  if (GetParam().standard_output == test_support::StandardOutput::File) {
    const Bytes bytes = ReadFile(dir / "standard output");
    written.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  EXPECT_EQ(written, kBanner + shown + kDone);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(dir / output), test_support::SmallExampleWave());
}

INSTANTIATE_TEST_SUITE_P(
    StandardOutputs, HostileNamesTest,
    ::testing::Values(HostileNamesCase{"Terminal", test_support::StandardOutput::Terminal, true},
                      HostileNamesCase{"Pipe", test_support::StandardOutput::Pipe, false},
                      HostileNamesCase{"File", test_support::StandardOutput::File, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Habits from other tools: these are file names here, and stay so. Only when such
// a file is missing does the error line point at the help switch.
TEST_F(ConsoleTest, DashedNamesThatAreMissingPointToTheHelp) {
  for (const std::string name : {"--help", "-h", "--version"}) {
    const auto result = Run({name});
    ExpectFailure(result, kBanner + Converting(name, "out.iff"),
                  "orvatel: cannot open '" + name + "': File not found (No such file or directory)" + kForHelp + "\n");
  }
}

TEST_F(ConsoleTest, DashedNameOfAnExistingFileConverts) {
  WriteFile(dir / "-h", example);
  const auto result = Run({"-h", "--version"});
  EXPECT_EQ(result.out, kBanner + Converting("-h", "--version") + kDone);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(dir / "--version").size(), example.size());
}

// A file-size limit the WAVE file would pass ("ulimit -f") is known before the
// output is touched: an existing output keeps every byte, and a missing one is
// not made.
TEST_F(ConsoleTest, FileSizeLimitTooLowIsRefusedBeforeTheOutputIsTouched) {
  const Bytes samples(100'000, std::byte{0x5A});
  WriteFile(dir / "in.iff", test_support::PcmSampleFile({}, samples));
  const Bytes kept = test_support::ToBytes("the take of yesterday");
  WriteFile(dir / "keep.wav", kept);
  ProcessOptions limited;
  limited.file_size_limit = 100'043;
  for (const char* output : {"keep.wav", "new.wav"}) {
    const auto result = Run({"in.iff", output}, limited);
    EXPECT_EQ(result.exit_code, 217);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out.find("Done"), std::string::npos);
    EXPECT_EQ(result.err, std::string("orvatel: cannot create '") + output +
                              "': Disk full (the WAVE file would be 100044 bytes; the file-size limit is "
                              "100043 bytes)\n");
  }
  EXPECT_EQ(ReadFile(dir / "keep.wav"), kept);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.wav"));
  // One byte more, and it converts.
  limited.file_size_limit = 100'044;
  EXPECT_EQ(Run({"in.iff", "keep.wav"}, limited).exit_code, 0);
  EXPECT_EQ(ReadFile(dir / "keep.wav").size(), 100'044u);
}

TEST_F(ConsoleTest, ClosedStandardOutputIsAFailureNotASignal) {
  WriteFile(dir / "in.iff", example);
  ProcessOptions closed;
  closed.standard_output = test_support::StandardOutput::Closed;
  const auto result = Run({"in.iff", "out.wav"}, closed);
  EXPECT_EQ(result.exit_code, 217);
  EXPECT_EQ(result.err, "orvatel: cannot write to standard output: I/O error 6 (Bad file descriptor)\n");
  EXPECT_FALSE(Exists("out.wav"));
}

// The sample file is opened for reading only: one the user may not write converts.
TEST_F(ConsoleTest, ReadOnlySampleConverts) {
  WriteFile(dir / "in.iff", example);
  ASSERT_EQ(::chmod((dir / "in.iff").c_str(), 0444), 0);
  // Root may write anything; the run is an ordinary user's so the permission counts.
  ProcessOptions as_user;
  as_user.working_directory = dir.path();
  as_user.unprivileged = true;
  const auto program = test_support::ProgramForUnprivileged(kProgram, dir.path());
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);  // where that user writes the output
  const auto result = test_support::RunProcess(test_support::BuiltProgram(program), {"in.iff", "out.wav"}, as_user);
  EXPECT_EQ(result.out, kBanner + Converting("in.iff", "out.wav") + kDone) << result.err;
  EXPECT_EQ(ReadFile(dir / "in.iff"), example);
}

// Sample files past 2 GiB, sparse so that they cost no disk to make: the sizes
// and offsets that a build with 32-bit file offsets (armhf, i386) would cut.
class LargeSampleTest : public ConsoleTest {
 protected:
  static constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

  // A sample file of size bytes in the usual layout: 44 bytes of chunks whose
  // FORM and DATA lengths say so (where they fit), a hole, then kTail. Its
  // WAVE file is exactly as long.
  void MakeSample(std::uint64_t size) {
    Bytes header = test_support::PcmSampleFile({}, {});
    ASSERT_EQ(header.size(), 44u);
    PutBigEndian(header, 4, size - 8);
    PutBigEndian(header, 40, size - 44);
    WriteFile(dir / "in.iff", header);
    ASSERT_TRUE(WriteAt("in.iff", size - kTail.size(), kTail));
    format_record_.assign(header.begin() + 20, header.begin() + 36);
  }

  static void PutBigEndian(Bytes& bytes, std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::byte>(value >> (24 - 8 * i));
  }

  bool WriteAt(const std::string& name, std::uint64_t offset, const Bytes& bytes) const {
    const int file = ::open((dir.path() / name).c_str(), O_WRONLY | O_CLOEXEC);
    if (file < 0) return false;
    const auto wrote = ::pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    return ::close(file) == 0 && wrote == static_cast<ssize_t>(bytes.size());
  }

  Bytes ReadAt(const std::string& name, std::uint64_t offset, std::size_t count) const {
    Bytes bytes(count);
    const int file = ::open((dir.path() / name).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return {};
    const auto got = ::pread(file, bytes.data(), count, static_cast<off_t>(offset));
    ::close(file);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
  }

  const Bytes kTail = test_support::ToBytes("the last sample bytes");
  Bytes format_record_;
};

TEST_F(LargeSampleTest, ThreeGibConvertsWithItsSizesAndLastBytesInPlace) {
  // Writing 3 GiB costs some 10 s; where offsets are 64-bit anyway, the fault
  // tests cover sizes past 4 GiB without writing them.
  if constexpr (sizeof(void*) > 4) GTEST_SKIP() << "checked on 32-bit builds only (step 85)";
  const std::uint64_t size = 3 * kGiB;
  ASSERT_NO_FATAL_FAILURE(MakeSample(size));
  const auto result = Run({"in.iff", "out.wav"});
  EXPECT_EQ(result.out, kBanner + Converting("in.iff", "out.wav") + kDone);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(std::filesystem::file_size(dir / "out.wav"), size);
  const test_support::WaveHeader header{.riff_size = static_cast<std::uint32_t>(size - 8),
                                   .format_length = 16,
                                   .format_record = format_record_,
                                   .data_length = static_cast<std::uint32_t>(size - 44)};
  EXPECT_EQ(ReadAt("out.wav", 0, 44), header.ToBytes());
  EXPECT_EQ(ReadAt("out.wav", size - kTail.size(), kTail.size() + 1), kTail);
}

// The size is known before the output is touched: an existing output keeps every byte.
TEST_F(LargeSampleTest, PastTheWaveLimitIsRefusedAndAnExistingOutputKept) {
  ASSERT_NO_FATAL_FAILURE(MakeSample(5 * kGiB));
  const Bytes kept = test_support::ToBytes("an earlier conversion, to be kept");
  WriteFile(dir / "keep.wav", kept);
  const auto result = Run({"in.iff", "keep.wav"});
  ExpectFailure(result, kBanner + Converting("in.iff", "keep.wav"),
                "orvatel: cannot write 'keep.wav': I/O error 223 (the WAVE file would be 5368709120 bytes; "
                "the format holds at most 4294967295)\n");
  EXPECT_EQ(ReadFile(dir / "keep.wav"), kept);
}

}  // namespace
}  // namespace orvatel
