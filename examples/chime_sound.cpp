#include "chime_sound.hpp"

namespace orvatel::chime {
namespace {

// n / d to the nearest integer, halves away from zero; d > 0. Integer division
// truncates towards zero on every compiler, so this rounds alike everywhere.
std::int64_t RoundedDivide(std::int64_t n, std::int64_t d) {
  return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

std::int64_t Multiply(std::int64_t a, std::int64_t b) { return RoundedDivide(a * b, kOne); }

// π/2 in fixed point, rounded.
constexpr std::int64_t kHalfPi = 1'686'629'713;

// sin x for 0 <= x <= π/2, from x - x³/3! + x⁵/5! - ...; the terms fall below
// the last place by x^15/15!.
std::int64_t SineOfQuarterAngle(std::int64_t x) {
  const std::int64_t x_squared = Multiply(x, x);
  std::int64_t term = x;
  std::int64_t sum = x;
  for (std::int64_t k = 2; term != 0; k += 2) {
    term = RoundedDivide(Multiply(term, x_squared), k * (k + 1));
    sum += k % 4 == 2 ? -term : term;
  }
  return sum;
}

// e^-f for 0 <= f <= 1, from 1 - f + f²/2! - f³/3! + ...
std::int64_t ExpOfMinusFraction(std::int64_t f) {
  std::int64_t term = kOne;
  std::int64_t sum = kOne;
  for (std::int64_t k = 1; term != 0; ++k) {
    term = RoundedDivide(Multiply(term, f), k);
    sum += k % 2 == 1 ? -term : term;
  }
  return sum;
}

// Both tones' frequencies in half hertz, where both are whole numbers: a tone's
// phase at sample i is then i · half_hertz / (2 · rate) turns, exactly.
constexpr std::int64_t kStrikeHalfHertz = 2 * 880;
constexpr std::int64_t kOvertoneHalfHertz = 2637;
// Each tone decays as e^(-decay · t).
constexpr std::int64_t kStrikeDecay = 3;
constexpr std::int64_t kOvertoneDecay = 5;
constexpr std::int64_t kStrikeAmplitude = 12000;

// One tone at sample i, at full amplitude, in fixed point.
std::int64_t Tone(std::int64_t i, std::int64_t half_hertz, std::int64_t decay) {
  return Multiply(SineOfTurns(i * half_hertz, 2 * std::int64_t{kSampleRate}), ExpOfMinus(decay * i, kSampleRate));
}

}  // namespace

std::int64_t SineOfTurns(std::int64_t turns, std::int64_t per_turn) {
  // Where in which quarter of the turn: the second and fourth quarters mirror
  // the first, and the last two are the first two negated.
  const std::int64_t quarters = 4 * (turns % per_turn);
  const std::int64_t quarter = quarters / per_turn;
  const std::int64_t into_quarter = quarters % per_turn;
  const std::int64_t from_zero = quarter % 2 == 0 ? into_quarter : per_turn - into_quarter;
  const std::int64_t sine = SineOfQuarterAngle(RoundedDivide(kHalfPi * from_zero, per_turn));
  return quarter < 2 ? sine : -sine;
}

std::int64_t ExpOfMinus(std::int64_t numerator, std::int64_t denominator) {
  // e^-(n + f) = (e^-1)^n · e^-f, with n whole and f below 1.
  const std::int64_t e_minus_one = ExpOfMinusFraction(kOne);
  std::int64_t result = ExpOfMinusFraction(RoundedDivide((numerator % denominator) * kOne, denominator));
  for (std::int64_t n = numerator / denominator; n > 0 && result != 0; --n) result = Multiply(result, e_minus_one);
  return result;
}

std::int16_t ChimeSample(std::uint32_t index) {
  const std::int64_t strike = Tone(index, kStrikeHalfHertz, kStrikeDecay);
  const std::int64_t overtone = RoundedDivide(Tone(index, kOvertoneHalfHertz, kOvertoneDecay), 2);
  return static_cast<std::int16_t>(RoundedDivide(kStrikeAmplitude * (strike + overtone), kOne));
}

}  // namespace orvatel::chime
