// Writes the shipped example: a short two-tone chime as a sample file
// (16-bit mono PCM at 22050 Hz, little-endian samples).
#include <cstdint>
#include <iostream>

#include "chime_sound.hpp"
#include "sample_builder.hpp"

namespace {

using orvatel::test_support::Bytes;

Bytes ChimeSamples() {
  Bytes samples;
  samples.reserve(std::size_t{orvatel::chime::kSampleCount} * 2);
  for (std::uint32_t i = 0; i < orvatel::chime::kSampleCount; ++i) {
    const auto bits = static_cast<std::uint16_t>(orvatel::chime::ChimeSample(i));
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
  const orvatel::test_support::FormatRecord format{
      .format_tag = 1, .channels = 1, .sample_rate = orvatel::chime::kSampleRate, .bits_per_sample = 16};
  orvatel::test_support::WriteFile(argv[1], orvatel::test_support::PcmSampleFile(format, ChimeSamples()));
  return 0;
}
