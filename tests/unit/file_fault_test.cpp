// Faults of the files, over files in memory: each call of the file system can
// fail with the platform's own error number, at any point of a conversion. The
// error names what happened (a read or write fault, a full disk, a missing
// file), and the output keeps what was written before, the sample file
// untouched. On Linux and, under Wine, with Windows' numbers.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "block_size.hpp"
#include "conversion_model.hpp"
#include "lined_up.hpp"
#include "memory_files.hpp"
#include "recorded_run.hpp"
#include "sample_builder.hpp"

namespace orvatel {
namespace {

using test_support::Bytes;
using test_support::Cause;
using test_support::FileCall;
using test_support::MemoryFileSystem;
namespace causes = test_support::causes;

// The sound starts at byte 44 of the sample and of the output and goes in
// blocks one cache line short of the program's block: a fault of the calls
// from byte 100,000 on strikes the second.
constexpr std::size_t kFaultAt = 100'000;
constexpr std::size_t kFirstBlockEnd = 44 + kBlockSize - kCacheLine;
const Bytes kSample = test_support::LargeSample(static_cast<std::uint32_t>(test_support::kLargeSampleBytes));
const Bytes kEarlierOutput = test_support::ToBytes("an earlier take");

// The output after a fault: its first bytes before the sizes are patched.
Bytes Written(std::size_t length) { return test_support::Prefix(test_support::BeforeSizePatches(kSample), length); }

struct FaultCase {
  const char* name;
  std::function<void(MemoryFileSystem&)> fault;
  Cause cause;
  std::string failure;  // the message, up to the system's words
  Bytes output;         // what the output holds afterwards
};
// Test names show the case's name, not its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FileFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FileFaultTest, SaysWhatHappenedAndKeepsWhatWasWritten) {
  MemoryFileSystem files;
  files.Add("in.iff", kSample);
  files.Add("out.wav", kEarlierOutput);
  GetParam().fault(files);

  const test_support::RunResult run = test_support::Convert(files, "in.iff", "out.wav");

  EXPECT_EQ(run.failure_code, GetParam().cause.code) << run.failure;
  EXPECT_TRUE(run.failure.starts_with(GetParam().failure)) << run.failure;
  EXPECT_TRUE(run.outcomes.empty());
  EXPECT_EQ(files["out.wav"].Contents(), GetParam().output);
  EXPECT_EQ(files["in.iff"].Contents(), kSample);
}

// A fault of every call of reading and writing, on either side.
const auto kFromByte = [](FileCall call, const char* name, Cause cause) {
  return [=](MemoryFileSystem& files) { files.FailFrom(call, name, kFaultAt, cause.number); };
};

INSTANTIATE_TEST_SUITE_P(
    Faults, FileFaultTest,
    ::testing::Values(
        FaultCase{"ReadFaultInTheSound", kFromByte(FileCall::ReadAt, "in.iff", causes::ReadFault()),
                  causes::ReadFault(), "cannot read 'in.iff': I/O error 30", Written(kFirstBlockEnd)},
        // An error whose own number is that of a code with words (100 on POSIX).
        FaultCase{"NetworkDownOnARead", kFromByte(FileCall::ReadAt, "in.iff", causes::NetworkDown()),
                  causes::NetworkDown(), "cannot read 'in.iff': I/O error 10050", Written(kFirstBlockEnd)},
        FaultCase{"WriteFaultInTheSound", kFromByte(FileCall::WriteAt, "out.wav", causes::WriteFault()),
                  causes::WriteFault(), "cannot write 'out.wav': I/O error 29", Written(kFirstBlockEnd)},
        FaultCase{"DiskFullInTheSound", kFromByte(FileCall::WriteAt, "out.wav", causes::DiskFull()),
                  causes::DiskFull(), "cannot write 'out.wav': Disk full", Written(kFirstBlockEnd)},
        FaultCase{"StoresNothingMore", [](MemoryFileSystem& files) { files.capacity = kFaultAt; },
                  Cause{{}, 101}, "cannot write 'out.wav': Disk full (the device stored no more bytes)", Written(kFaultAt)},
        FaultCase{"SampleMissing",
                  [](MemoryFileSystem& files) { files.Fail(FileCall::OpenForReading, causes::NotFound().number); },
                  causes::NotFound(), "cannot open 'in.iff': File not found", kEarlierOutput},
        FaultCase{"TooManyOpenFilesForTheOutput",
                  [](MemoryFileSystem& files) {
                    files.Fail(FileCall::OpenForWriting, causes::TooManyOpenFiles().number);
                  },
                  causes::TooManyOpenFiles(), "cannot create 'out.wav': Too many open files", kEarlierOutput},
        FaultCase{"OutputCannotBeEmptied",
                  [](MemoryFileSystem& files) { files.Fail(FileCall::Empty, causes::AccessDenied().number); },
                  causes::AccessDenied(), "cannot create 'out.wav': File access denied", kEarlierOutput},
        // A write that fails only when the file is closed (a full disk over the
        // network) is a failure still, with every byte in place.
        FaultCase{"DiskFullOnClosing",
                  [](MemoryFileSystem& files) {
                    files.Fail(FileCall::Close, causes::DiskFull().number, 1, FileName("out.wav"));
                  },
                  causes::DiskFull(), "cannot close 'out.wav': Disk full",
                  test_support::ModelConversion(kSample).output.value()}),
    [](const auto& p) { return std::string(p.param.name); });

struct InsideCase {
  const char* name;
  bool available;
  std::uint64_t moves;             // bytes it moves before it stops
  std::optional<ErrorNumber> stops;  // and why
};
void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }

class CopyInsideTest : public ::testing::TestWithParam<InsideCase> {};

// Where the system cannot move the sample bytes itself, or stops part-way, the
// program's own copy takes over from where it stopped, and the WAVE file comes
// out the same.
TEST_P(CopyInsideTest, ConvertsAllTheSame) {
  MemoryFileSystem files;
  files.Add("in.iff", kSample);
  files.copy_inside = GetParam().available;
  files.copy_inside_most = GetParam().moves;
  files.copy_inside_error = GetParam().stops;

  const test_support::RunResult run = test_support::Convert(files, "in.iff", "out.wav");

  EXPECT_EQ(run.outcomes, std::vector{Outcome::Done}) << run.failure;
  EXPECT_EQ(files["out.wav"].Contents(), test_support::ModelConversion(kSample).output.value());
  EXPECT_EQ(files.Calls(FileCall::CopyInsideTo), 1);
  EXPECT_EQ(run.copied_counts.back(), kSample.size() - 44);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, CopyInsideTest,
    ::testing::Values(InsideCase{"Moves", true, UINT64_MAX, std::nullopt},
                      InsideCase{"HasNoSuchCall", false, 0, std::nullopt},
                      // Not on a block boundary: the program's copy must start at the very next byte.
                      InsideCase{"StopsPartWay", true, 70'001, causes::ReadFault().number}),
    [](const auto& p) { return std::string(p.param.name); });

// A sample file that grows during the copy (a recording still going) past what
// the WAVE file's size fields can hold is refused as too large, once the copy
// has reached the limit: not taken for a file that changed, and never Done.
// Its tail is zeros that take no memory.
TEST(GrowingSampleTest, PastTheLimitIsRefusedAsTooLarge) {
  constexpr std::uint64_t kMostSoundBytes = 0xFFFF'FFFFull - 44;
  MemoryFileSystem files;
  Bytes head = test_support::PcmSampleFile({}, {});
  files.Add("in.iff", head).zeros_after = kMostSoundBytes;
  files.copy_inside = true;
  files.before_call = [&files](FileCall call, const FileName&) {
    if (call == FileCall::CopyInsideTo) files["in.iff"].zeros_after += 1;
  };

  const test_support::RunResult run = test_support::Convert(files, "in.iff", "out.wav");

  EXPECT_EQ(run.failure_code, 223) << run.failure;
  EXPECT_TRUE(run.outcomes.empty());
  EXPECT_EQ(files["out.wav"].size(), 44 + kMostSoundBytes);
}

}  // namespace
}  // namespace orvatel
