// Writes the sample files the page's browser tests convert, one per case, into
// a folder:  orvatel_web_fixtures FOLDER
// Besides the small cases, "large.iff" holds 96 MiB of sample bytes, enough for
// the page to report progress many times while it converts; the sounds whose
// pictures the page must draw exactly are square waves at full scale and silence;
// the tones peak below it, at 100 of 128 (-2.1 dBFS).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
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

// One sample at the top (+1) or bottom (-1) of the scale, or silence (0), as a
// WAVE file holds it: unsigned at 8 bits, signed little-endian beyond.
Bytes Level(std::uint16_t bits, int level) {
  if (bits == 8) return {std::byte(level > 0 ? 0xFF : level < 0 ? 0x00 : 0x80)};
  Bytes sample(bits / 8, std::byte(level > 0 ? 0xFF : 0x00));
  if (level != 0) sample.back() = std::byte(level > 0 ? 0x7F : 0x80);
  return sample;
}

// frames of sound: the first `loud` channels a square wave at full scale, its
// period `period` frames, until frame `quiet_from`; silence elsewhere.
Bytes SquareWave(const FormatRecord& format, std::size_t frames, std::size_t period, std::uint16_t loud,
                 std::size_t quiet_from) {
  Bytes sound;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const int level = frame < quiet_from ? (frame % period < period / 2 ? 1 : -1) : 0;
    for (std::uint16_t channel = 0; channel < format.channels; ++channel) {
      Append(sound, Level(format.bits_per_sample, channel < loud ? level : 0));
    }
  }
  return sound;
}

// Ten seconds of 8-bit sound at 8000 Hz: eight beats of a square wave, each
// fading out.
Bytes Beats() {
  Bytes sound;
  for (std::size_t frame = 0; frame < 80000; ++frame) {
    const double fade = std::exp(-4.0 * static_cast<double>(frame % 10000) / 10000.0);
    const double level = (frame % 18 < 9 ? 1.0 : -1.0) * fade;
    sound.push_back(std::byte(static_cast<std::uint8_t>(std::lround(128.0 + 127.0 * level))));
  }
  return sound;
}

// A minute of 8-bit sound at 8000 Hz and `extra` frames more: a 250 Hz sine of
// amplitude 100, from 28 to 228.
Bytes Tone(std::size_t extra = 0) {
  Bytes sound;
  for (std::size_t frame = 0; frame < 480000 + extra; ++frame) {
    const double level = std::sin(2.0 * std::numbers::pi * static_cast<double>(frame % 32) / 32.0);
    sound.push_back(std::byte(static_cast<std::uint8_t>(std::lround(128.0 + 100.0 * level))));
  }
  return sound;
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

// Sounds to draw and to play: mono square waves whose second half is silent;
// stereo and six channels with only some channels loud; ten seconds of beats;
// formats a browser need not play; no sound at all; and a tone three ways: as
// it is, of an odd length with the pad byte that evens its chunk, and with a
// chunk after its data (whose length's zero bytes would read as full scale).
std::vector<Fixture> Sounds() {
  std::vector<Fixture> sounds;
  for (const std::uint16_t bits : std::initializer_list<std::uint16_t>{8, 16, 24, 32}) {
    const FormatRecord mono{.format_tag = 1, .channels = 1, .sample_rate = 44100, .bits_per_sample = bits};
    sounds.push_back({"square " + std::to_string(bits) + " bits.iff",
                      PcmSampleFile(mono, SquareWave(mono, 44100, 8, 1, 22050))});
  }
  const FormatRecord stereo{.format_tag = 1, .channels = 2, .sample_rate = 22050, .bits_per_sample = 16};
  const FormatRecord six{.format_tag = 1, .channels = 6, .sample_rate = 22050, .bits_per_sample = 16};
  const FormatRecord beats{.format_tag = 1, .channels = 1, .sample_rate = 8000, .bits_per_sample = 8};
  const FormatRecord wide{.format_tag = 1, .channels = 1, .sample_rate = 8000, .bits_per_sample = 64};
  const FormatRecord many{.format_tag = 1, .channels = 40, .sample_rate = 8000, .bits_per_sample = 16};
  sounds.push_back({"one channel silent.iff", PcmSampleFile(stereo, SquareWave(stereo, 22050, 8, 1, 22050))});
  sounds.push_back({"six channels.iff", PcmSampleFile(six, SquareWave(six, 22050, 8, 3, 22050))});
  sounds.push_back({"beats.iff", PcmSampleFile(beats, Beats())});
  sounds.push_back({"64 bits.iff", PcmSampleFile(wide, SquareWave(wide, 800, 8, 1, 800))});
  sounds.push_back({"40 channels.iff", PcmSampleFile(many, SquareWave(many, 800, 8, 1, 800))});
  sounds.push_back({"no sound.iff", PcmSampleFile(beats, {})});
  sounds.push_back({"tone.iff", PcmSampleFile(beats, Tone())});
  sounds.push_back({"tone of odd length.iff",
                    SampleContainer({Chunk("FRMT", beats.ToBytes()), Chunk("DATA", Tone(1)), Bytes{std::byte{0}}})});
  sounds.push_back({"tone then a chunk.iff",
                    SampleContainer({Chunk("FRMT", beats.ToBytes()), Chunk("DATA", Tone()),
                                     Chunk("NOTE", ToBytes("made by hand"))})});
  return sounds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: orvatel_web_fixtures FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const auto& list : {Fixtures(), Sounds()}) {
    for (const Fixture& fixture : list) WriteFile((folder / fixture.name).string(), fixture.bytes);
  }
  WriteFile((folder / "large.iff").string(),
            PcmSampleFile({.format_tag = 1, .channels = 2, .sample_rate = 48000, .bits_per_sample = 24},
                          Samples(std::size_t{96} << 20, 5)));
  return 0;
}
