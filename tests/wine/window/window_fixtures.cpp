// Writes the sample files the window tests convert, each with what the
// conversion of it must give according to the reference model, into FOLDER:
//
//   sound sample.iff / sound sample.expected.wav   16-bit stereo PCM
//   not pcm.iff                                     a sample that is not PCM
//   not valid.iff                                   no sample signature
//   empty.iff                                       no bytes at all
//
//   window_fixtures FOLDER
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "conversion_model.hpp"
#include "sample_builder.hpp"

namespace {

using namespace orvatel::test_support;

Bytes SampleBytes(std::size_t count) {
  Bytes samples(count);
  std::uint32_t state = 12345;
  for (std::byte& value : samples) {
    state = state * 1103515245u + 12345u;
    value = static_cast<std::byte>(state >> 24);
  }
  return samples;
}

// Stops at once when the model does not see a fixture the way the tests
// expect, rather than letting a test fail for the wrong reason.
void Write(const std::string& path, const Bytes& sample, ModelOutcome expected) {
  const ModelResult model = ModelConversion(sample);
  if (model.outcome != expected) {
    std::fprintf(stderr, "window_fixtures: %s does not convert as intended\n", path.c_str());
    std::exit(1);
  }
  WriteFile(path, sample);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: window_fixtures FOLDER\n", stderr);
    return 64;
  }
  const std::string folder = std::string(argv[1]) + "\\";

  const FormatRecord stereo{.format_tag = 1, .channels = 2, .sample_rate = 44100, .bits_per_sample = 16};
  const Bytes sample = PcmSampleFile(stereo, SampleBytes(70001));
  Write(folder + "sound sample.iff", sample, ModelOutcome::Done);
  WriteFile(folder + "sound sample.expected.wav", *ModelConversion(sample).output);

  const FormatRecord compressed{.format_tag = 2, .channels = 1, .sample_rate = 22050, .bits_per_sample = 4};
  Write(folder + "not pcm.iff", PcmSampleFile(compressed, SampleBytes(100)), ModelOutcome::NotPcm);
  Write(folder + "not valid.iff", ToBytes("RIFF....WAVE: not a sample file at all"), ModelOutcome::NotValid);
  Write(folder + "empty.iff", Bytes(), ModelOutcome::EmptyThenNotValid);
  return 0;
}
