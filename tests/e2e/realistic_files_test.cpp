// Converts realistic sample files and reads the results with readers that owe
// nothing to this program: Python's wave module and SoX.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "built_program.hpp"
#include "expected_texts.hpp"
#include "process_runner.hpp"
#include "sample_builder.hpp"
#include "temp_dir.hpp"

namespace orvatel {
namespace {

using test_support::Bytes;

// One sound format to try. The test divides bits by 8 to get bytes, so it has to be a multiple of
// 8, and sox_encoding has to match the wording of soxi -e exactly.
struct Format {
  const char* name;
  std::uint16_t channels;
  std::uint32_t rate;
  std::uint16_t bits;
  std::string sox_encoding;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Format& c, std::ostream* os) { *os << c.name; }

class RealisticFileTest : public ::testing::TestWithParam<Format> {
 protected:
  // A second of noise in the given format.
  Bytes Samples() const {
    const Format& f = GetParam();
    // The size_t factor comes first so that the whole product is computed in that type. For
    // Stereo16Bit44100 it is 44100 * 2 * 16 / 8 = 176400 bytes.
    Bytes samples(std::size_t{f.rate} * f.channels * f.bits / 8);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (auto& b : samples) b = static_cast<std::byte>(random());
    return samples;
  }
  // Runs soxi through the shell and returns all it prints, final newline included. Error text is
  // merged in, so a missing tool or an unreadable file shows up in the failed comparison. The path
  // goes between single quotes and so must not contain one. If popen fails, the result is empty.
  std::string Sox(const std::string& what, const std::string& path) const {
    const std::string command = "soxi " + what + " '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    return text;
  }
  test_support::TempDir dir;
};

TEST_P(RealisticFileTest, IndependentReadersAgree) {
  const Format& f = GetParam();
  const Bytes samples = Samples();
  test_support::WriteFile(dir / "in.iff",
                     test_support::PcmSampleFile({.channels = f.channels, .sample_rate = f.rate, .bits_per_sample = f.bits},
                                            samples));
  test_support::WriteFile(dir / "samples.raw", samples);
  const auto result = test_support::RunProcess(test_support::BuiltProgram(ORVATEL_PROGRAM), {dir / "in.iff", dir / "out.wav"});
  ASSERT_EQ(result.exit_code, 0) << result.err;

  const std::string check = std::string("python3 '") + ORVATEL_E2E_DIR + "/check_wave.py' '" + (dir / "out.wav") +
                            "' " + std::to_string(f.channels) + " " + std::to_string(f.rate) + " " +
                            std::to_string(f.bits / 8) + " '" + (dir / "samples.raw") + "'";
  // system returns the wait status, which is 0 only when the command exited with code 0.
  EXPECT_EQ(std::system(check.c_str()), 0) << check;

  EXPECT_EQ(Sox("-c", dir / "out.wav"), std::to_string(f.channels) + "\n");
  EXPECT_EQ(Sox("-r", dir / "out.wav"), std::to_string(f.rate) + "\n");
  EXPECT_EQ(Sox("-b", dir / "out.wav"), std::to_string(f.bits) + "\n");
  // soxi -s counts samples per channel, so the byte count is divided by the size of one frame:
  // 176400 / (2 * 16 / 8) = 44100, one second's worth.
  EXPECT_EQ(Sox("-s", dir / "out.wav"), std::to_string(samples.size() / (std::size_t{f.channels} * f.bits / 8)) + "\n");
  EXPECT_EQ(Sox("-e", dir / "out.wav"), f.sox_encoding + "\n");
}

INSTANTIATE_TEST_SUITE_P(Formats, RealisticFileTest,
                         ::testing::Values(Format{"Stereo16Bit44100", 2, 44100, 16, "Signed Integer PCM"},
                                           Format{"Mono8Bit8000", 1, 8000, 8, "Unsigned Integer PCM"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ShippedExampleTest, ConvertsAndIsWhatTheGeneratorMakes) {
  test_support::TempDir dir;
  const auto made = test_support::RunProcess(test_support::BuiltProgram(MAKE_CHIME_PROGRAM), {dir / "chime.iff"});
  ASSERT_EQ(made.exit_code, 0);
  EXPECT_EQ(test_support::ReadFile(dir / "chime.iff"), test_support::ReadFile(ORVATEL_EXAMPLE));

  const auto result = test_support::RunProcess(test_support::BuiltProgram(ORVATEL_PROGRAM), {ORVATEL_EXAMPLE, dir / "chime.wav"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.out.ends_with(test_support::expected::kDone));
  // This compares lengths, not contents: the headers before the sound must add up to the same size
  // in both files.
  EXPECT_EQ(test_support::ReadFile(dir / "chime.wav").size(), test_support::ReadFile(ORVATEL_EXAMPLE).size());
}

}  // namespace
}  // namespace orvatel
