// The shipped example's integer sound, held against the floating-point formulas
// it stands for; the tolerances leave room for any C library's last place.
#include "chime_sound.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace orvatel::chime {
namespace {

// A few units of the last place of the 30 fraction bits.
constexpr double kTolerance = 8.0 / static_cast<double>(kOne);

double Real(std::int64_t fixed) { return static_cast<double>(fixed) / static_cast<double>(kOne); }

// Past one whole turn, so that the wrap is crossed; 44100 is the chime's own
// count per turn (twice the rate), 360 lands on every quarter and on sin = 1/2.
TEST(ChimeSoundTest, SineFollowsTheSineRoundTheTurnAndPast) {
  for (const std::int64_t per_turn : {std::int64_t{360}, std::int64_t{44100}}) {
    for (std::int64_t turns = 0; turns <= 2 * per_turn; ++turns) {
      const double expected = std::sin(2 * std::numbers::pi * static_cast<double>(turns) / static_cast<double>(per_turn));
      ASSERT_NEAR(Real(SineOfTurns(turns, per_turn)), expected, kTolerance) << turns << " / " << per_turn;
    }
  }
}

// Whole and fractional exponents alike, down to where e^-x is a few units.
TEST(ChimeSoundTest, ExponentialDecaysAsEToTheMinusX) {
  for (std::int64_t hundredths = 0; hundredths <= 1500; ++hundredths) {
    const double expected = std::exp(-static_cast<double>(hundredths) / 100);
    ASSERT_NEAR(Real(ExpOfMinus(hundredths, 100)), expected, kTolerance) << hundredths << " / 100";
  }
}

// Every sample of the chime within one step of the sound it is meant to be: the
// frequencies, decays and amplitudes all show here.
TEST(ChimeSoundTest, EverySampleIsTheTwoToneChime) {
  for (std::uint32_t i = 0; i < kSampleCount; ++i) {
    const double t = static_cast<double>(i) / 22050;
    const double strike = std::sin(2 * std::numbers::pi * 880 * t) * std::exp(-3 * t);
    const double overtone = 0.5 * std::sin(2 * std::numbers::pi * 1318.5 * t) * std::exp(-5 * t);
    const long expected = std::lround(12000 * (strike + overtone));
    ASSERT_LE(std::labs(ChimeSample(i) - expected), 1) << "sample " << i;
  }
}

}  // namespace
}  // namespace orvatel::chime
