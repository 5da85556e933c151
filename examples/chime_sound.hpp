// The shipped example's sound, worked out in integers alone. The committed
// examples/chime.iff must be what the generator makes on every compiler, C
// library and machine, and floating-point sines and exponentials differ among
// them in the last place; fixed-point sums of their series do not.
#pragma once

#include <cstdint>

namespace orvatel::chime {

// Fixed-point numbers with 30 fraction bits: kOne stands for 1.0.
inline constexpr std::int64_t kOne = std::int64_t{1} << 30;

inline constexpr std::uint32_t kSampleRate = 22050;
// One and a half seconds.
inline constexpr std::uint32_t kSampleCount = kSampleRate * 3 / 2;

// sin(2π · turns / per_turn) in fixed point, for turns >= 0 and per_turn from 1
// to 2^32.
std::int64_t SineOfTurns(std::int64_t turns, std::int64_t per_turn);

// e^(-numerator / denominator) in fixed point, for numerator >= 0 and
// denominator from 1 to 2^32.
std::int64_t ExpOfMinus(std::int64_t numerator, std::int64_t denominator);

// Sample `index` of the chime, at kSampleRate: a strike at 880 Hz that decays as
// e^-3t and an overtone at 1318.5 Hz of half its amplitude that decays as e^-5t,
// the strike's amplitude 12000.
std::int16_t ChimeSample(std::uint32_t index);

}  // namespace orvatel::chime
