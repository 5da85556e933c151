// Other programs at work on the files while a conversion runs. A second
// conversion into the same output is refused while the first holds it, as
// Windows' share modes refuse it; a sample file that another program changes
// while it is copied ends the run with a failure, never with "Done !". The copy
// is slowed down by a preloaded library, so that there is time to act.
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "conversion_model.hpp"
#include "fault_fixture.hpp"

namespace orvatel::faults {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSampleBytes = 2 * 1024 * 1024;
constexpr std::size_t kHeader = 44;

class ConcurrentChangeTest : public FaultTest {
 protected:
  void SetUp() override {
    Bytes samples(kSampleBytes);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::byte>(i * 13 % 251);
    PutSample(test_support::PcmSampleFile({}, samples));
  }

  // Starts a conversion of in.iff into output that copies 64 KiB every 50 ms
  // (about 1.6 s in all), and returns once it is copying: the output holds more
  // than its header.
  std::future<ProcessResult> StartSlowConversion(const std::string& output) {
    ProcessOptions options;
    options.preload = ORVATEL_STAND_IN;
    options.environment = {"ORVATEL_SLOW_COPY=65536:50"};
    auto run = std::async(std::launch::async, [this, output, options] { return Run({"in.iff", output}, options); });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code error;
    while (fs::file_size(Path(output), error) <= kHeader + 65536 || error) {
      if (std::chrono::steady_clock::now() > give_up ||
          run.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready) {
        ADD_FAILURE() << "the conversion did not start copying";
        break;
      }
    }
    return run;
  }
};

TEST_F(ConcurrentChangeTest, SecondConversionIntoTheSameOutputIsRefused) {
  const Bytes small = test_support::SmallExample();
  test_support::WriteFile(Path("small.iff"), small);
  auto first = StartSlowConversion("take.wav");
  const ProcessResult second = Run({"small.iff", "take.wav"});
  const ProcessResult result = first.get();

  ExpectFailure(second, ConvertingOutput("small.iff", "take.wav"),
                "orvatel: cannot create 'take.wav': I/O error 32 (another program is using it)\n");
  EXPECT_EQ(result.exit_code, 0) << Describe(result);
  EXPECT_EQ(test_support::ReadFile(Path("take.wav")), test_support::ModelConversion(sample).output.value());
}

// What another program's claim on a file refuses, whoever holds it: one that
// writes it (as the output of a conversion) or one that reads it (as a sample).
TEST_F(FaultTest, FileClaimedByAnotherProgramIsRefusedBeforeItIsTouched) {
  struct Case {
    const char* what;
    const char* claimed;
    int claim;
    std::string error_line;
  };
  const Case table[] = {
      {"an output being written", "out.wav", LOCK_EX,
       "orvatel: cannot create 'out.wav': I/O error 32 (another program is using it)\n"},
      {"an output being read", "out.wav", LOCK_SH,
       "orvatel: cannot create 'out.wav': I/O error 32 (another program is using it)\n"},
      {"a sample being written", "in.iff", LOCK_EX,
       "orvatel: cannot open 'in.iff': I/O error 32 (another program is writing it)\n"},
  };
  const Bytes old_output = test_support::ToBytes("an older take");
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    test_support::WriteFile(Path("out.wav"), old_output);
    const int holder = ::open(Path(c.claimed).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, c.claim | LOCK_NB), 0);
    const ProcessResult result = Run({"in.iff", "out.wav"});
    ::close(holder);
    ExpectFailure(result, ConvertingOutput("in.iff", "out.wav"), c.error_line);
    EXPECT_EQ(test_support::ReadFile(Path("out.wav")), old_output);
  }
  // Another reader of the sample stands in nobody's way.
  const int reader = ::open(Path("in.iff").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(reader, LOCK_SH | LOCK_NB), 0);
  EXPECT_EQ(Run({"in.iff", "out.wav"}).exit_code, 0);
  ::close(reader);
}

struct ChangeCase {
  const char* name;
  std::function<void(const std::string& sample)> change;
  std::string why;  // the explanation's end
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class SampleChangeTest : public ConcurrentChangeTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SampleChangeTest, FailsAndKeepsWhatWasWritten) {
  auto run = StartSlowConversion("out.wav");
  GetParam().change(Path("in.iff"));
  const ProcessResult result = run.get();
  const Bytes changed = test_support::ReadFile(Path("in.iff"));

  ExpectFailure(result, ConvertingOutput("in.iff", "out.wav"),
                "orvatel: cannot read 'in.iff': I/O error 32 (it changed while it was read: " + GetParam().why + ")\n");
  // As far as the copy got, the sizes not yet patched: the bytes of the sample
  // as it was, up to where the change could reach.
  const Bytes output = test_support::ReadFile(Path("out.wav"));
  const Bytes before = BeforeSizePatches(sample);
  ASSERT_GT(output.size(), kHeader + 65536);
  EXPECT_TRUE(std::equal(output.begin(), output.begin() + kHeader + 65536, before.begin()));
  sample = changed;  // what the fixture checks the sample file against
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SampleChangeTest,
    ::testing::Values(
        ChangeCase{"CutShort", [](const std::string& path) { fs::resize_file(path, 1'000'000); },
                   "it held 2097196 bytes, now 1000000 bytes"},
        ChangeCase{"Grown", [](const std::string& path) { fs::resize_file(path, kSampleBytes + kHeader + 10); },
                   "it held 2097196 bytes, now 2097206 bytes"},
        ChangeCase{"RewrittenInPlace",
                   [](const std::string& path) {
                     const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
                     (void)!::pwrite(fd, "XXXX", 4, 1'500'000);
                     ::close(fd);
                   },
                   "it was written to meanwhile"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orvatel::faults
