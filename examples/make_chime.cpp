// Writes the shipped example: a short two-tone chime as a sample file
// (16-bit mono PCM at 22050 Hz, little-endian samples).
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>

#include "sample_builder.hpp"

namespace {

using orvatel::test_support::Bytes;

Bytes ChimeSamples(std::uint32_t rate, double seconds) {
  const auto count = static_cast<std::uint32_t>(rate * seconds);
  Bytes samples;
  samples.reserve(std::size_t{count} * 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double strike = std::sin(2 * std::numbers::pi * 880.0 * t) * std::exp(-3.0 * t);
    const double overtone = 0.5 * std::sin(2 * std::numbers::pi * 1318.5 * t) * std::exp(-5.0 * t);
    const auto value = static_cast<std::int16_t>(std::lround(12000.0 * (strike + overtone)));
    const auto bits = static_cast<std::uint16_t>(value);
    samples.push_back(std::byte(bits & 0xFF));
    samples.push_back(std::byte(bits >> 8));
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_chime OUTPUT.iff\n";
    return 2;
  }
  const orvatel::test_support::FormatRecord format{.format_tag = 1, .channels = 1, .sample_rate = 22050, .bits_per_sample = 16};
  orvatel::test_support::WriteFile(argv[1], orvatel::test_support::PcmSampleFile(format, ChimeSamples(format.sample_rate, 1.5)));
  return 0;
}
