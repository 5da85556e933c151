// Writes the sample files the page's browser tests convert, one per case, into
// a folder:  orvatel_web_fixtures FOLDER
// Besides the small cases, "large.iff" holds 96 MiB of sample bytes, enough for
// the page to report progress many times while it converts.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sample_builder.hpp"

namespace {

using namespace orvatel::test_support;

Bytes Samples(std::size_t count, std::uint8_t seed) {
  Bytes samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = std::byte(static_cast<std::uint8_t>(seed + i * 7));
  return samples;
}

struct Fixture {
  std::string name;
  Bytes bytes;
};

std::vector<Fixture> Fixtures() {
  const FormatRecord stereo{.format_tag = 1, .channels = 2, .sample_rate = 44100, .bits_per_sample = 16};
  const FormatRecord mono8{.format_tag = 1, .channels = 1, .sample_rate = 8000, .bits_per_sample = 8};
  const FormatRecord compressed{.format_tag = 2, .channels = 1, .sample_rate = 22050, .bits_per_sample = 4};
  const Bytes samples = Samples(4000, 3);
  Bytes ends_early = PcmSampleFile(stereo, samples);
  ends_early.resize(30);  // inside the format record
  return {
      {"format first.iff", PcmSampleFile(stereo, samples)},
      {"data first.iff", SampleContainer({Chunk("DATA", Samples(1600, 9)), Chunk("FRMT", mono8.ToBytes())})},
      {"with a name chunk.iff",
       SampleContainer({Chunk("FRMT", stereo.ToBytes()), Chunk("NAME", ToBytes("kick drum")), Chunk("DATA", samples)})},
      {"not a sample.iff", Join({ToBytes("FORM"), BigEndian32(4), ToBytes("WAVE")})},
      {"compressed.iff", PcmSampleFile(compressed, Samples(512, 1))},
      {"empty.iff", {}},
      {"ends early.iff", ends_early},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvatel_web_fixtures FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const Fixture& fixture : Fixtures()) WriteFile((folder / fixture.name).string(), fixture.bytes);
  WriteFile((folder / "large.iff").string(),
            PcmSampleFile({.format_tag = 1, .channels = 2, .sample_rate = 48000, .bits_per_sample = 24},
                          Samples(std::size_t{96} << 20, 5)));
  return 0;
}
