// What a conversion does with names and files that only POSIX systems have:
// links to the sample file, FIFOs, a file where a folder should be.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>

#include "io_error.hpp"
#include "recorded_run.hpp"
#include "sample_builder.hpp"
#include "system_files.hpp"
#include "temp_dir.hpp"

namespace orvatel {
namespace {

// Runs the conversion on the system's own files, because hard links, symbolic links and FIFOs have
// to be real here. The qualified call picks the helper that takes the file system as its first
// argument.
test_support::RunResult Convert(const FileName& sample, const FileName& wave) {
  SystemFileSystem files;
  return test_support::Convert(files, sample, wave);
}

using test_support::ReadFile;
using test_support::RunResult;
using test_support::WriteFile;

class SharingRuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir.path() / "sub");
    WriteFile(input, test_support::SmallExample());
  }
  // Expects the sharing code, no reported outcome and an unchanged sample. An output opened with
  // truncation before the two names are compared would empty the sample and fail the last check.
  void ExpectRefused(const std::string& output) {
    const RunResult result = Convert(input, output);
    EXPECT_EQ(result.failure_code, static_cast<int>(IoCode::SharingViolation)) << output;
    EXPECT_TRUE(result.outcomes.empty());
    EXPECT_EQ(ReadFile(input), test_support::SmallExample()) << output;
  }
  test_support::TempDir dir;
  // Must stay below dir: members are initialised in the order of declaration, and this one is
  // built from dir.
  std::string input = dir / "in.iff";
};

TEST_F(SharingRuleTest, RefusesEveryNameOfTheSampleFile) {
  ExpectRefused(input);
  // The folder sub from SetUp has to exist, since POSIX looks it up before it applies the two
  // dots.
  ExpectRefused(dir / "sub/../in.iff");
  // A hard link is a second name for one inode, so comparing paths, even resolved ones, would not
  // find it out.
  ASSERT_EQ(::link(input.c_str(), (dir / "hard.wav").c_str()), 0);
  ExpectRefused(dir / "hard.wav");
  ASSERT_EQ(::symlink(input.c_str(), (dir / "soft.wav").c_str()), 0);
  ExpectRefused(dir / "soft.wav");
}

TEST_F(SharingRuleTest, RefusesTheSampleFileWhenNamedRelatively) {
  // The working directory belongs to the whole process, so it is saved here and put back right
  // after the run, before the checks.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const RunResult result = Convert("in.iff", "./in.iff");
  std::filesystem::current_path(previous);
  EXPECT_EQ(result.failure_code, static_cast<int>(IoCode::SharingViolation));
  EXPECT_EQ(ReadFile(input), test_support::SmallExample());
}

struct OpenFailureCase {
  const char* name;
  std::string input;   // relative to the test folder
  std::string output;  // relative to the test folder
  int code;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class OpenFailureTest : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailureTest, RaisesItsCodeAndCreatesNothing) {
  test_support::TempDir dir;
  WriteFile(dir / "in.iff", test_support::SmallExample());
  std::filesystem::create_directory(dir.path() / "folder");
  // Mode 0600 lets the owner read and write, so a refusal comes from the kind of file, not from
  // its permissions. Nothing holds the other end, so a plain blocking open would wait forever.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // Counts the entries made above, so an output created by a failed run and left behind shows as
  // one too many.
  const auto before = std::distance(std::filesystem::directory_iterator(dir.path()), {});

  EXPECT_EQ(Convert(dir / GetParam().input, dir / GetParam().output).failure_code, GetParam().code);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), before);
}

// A missing file and a missing folder must get different codes, though POSIX reports ENOENT for
// both: none.iff gives FileNotFound, nodir/in.iff gives InvalidFilename. The FIFO also depends on
// its role, with AccessDenied as the sample and 87 as the output.
INSTANTIATE_TEST_SUITE_P(
    Names, OpenFailureTest,
    ::testing::Values(OpenFailureCase{"MissingSample", "none.iff", "out.wav", static_cast<int>(IoCode::FileNotFound)},
                      OpenFailureCase{"SampleInMissingFolder", "nodir/in.iff", "out.wav", static_cast<int>(IoCode::InvalidFilename)},
                      OpenFailureCase{"SampleUnderAFile", "in.iff/in.iff", "out.wav", static_cast<int>(IoCode::InvalidFilename)},
                      OpenFailureCase{"SampleIsAFolder", "folder", "out.wav", static_cast<int>(IoCode::AccessDenied)},
                      OpenFailureCase{"SampleIsAFifo", "fifo", "out.wav", static_cast<int>(IoCode::AccessDenied)},
                      OpenFailureCase{"OutputInMissingFolder", "in.iff", "nodir/out.wav", static_cast<int>(IoCode::InvalidFilename)},
                      OpenFailureCase{"OutputIsAFolder", "in.iff", "folder", static_cast<int>(IoCode::AccessDenied)},
                      OpenFailureCase{"OutputIsAFifo", "in.iff", "fifo", 87}),  // EINVAL, as Windows numbers it
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel
