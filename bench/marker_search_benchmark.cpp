// Speed of the in-memory marker search over blocks that hold no marker, so every
// position is examined: FindInBlock, which the program uses, next to the other
// designs it was measured against (search_designs.hpp), on each kind of content
// a sample file may hold. The output names the processor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "block_size.hpp"
#include "marker_free_noise.hpp"
#include "marker_search.hpp"
#include "search_designs.hpp"

namespace {

using orvatel::bench::MarkerFreeNoise;

constexpr std::string_view kMarker = "FRMT";
constexpr std::size_t kBlocksBytes = std::size_t{4} << 20;
constexpr double kPi = 3.14159265358979323846;

// The marker's first and last letters in place, but not its middle: "F..T".
void PlantFalseStarts(std::vector<std::byte>& block, std::size_t every) {
  MarkerFreeNoise().Fill(block);
  for (std::size_t i = 0; i + kMarker.size() <= block.size(); i += every) {
    block[i] = std::byte{'F'};
    block[i + 1] = std::byte{'.'};
    block[i + 3] = std::byte{'T'};
  }
}

// Sound as a recording holds it, little-endian, bits / 8 bytes a sample: a
// chord of three notes with their overtones, swelling and fading, over a
// little noise (tone: one loud sine alone).
void FillSound(std::vector<std::byte>& block, int bits, bool tone) {
  std::vector<std::byte> noise(block.size());
  MarkerFreeNoise().Fill(noise);
  const std::size_t width = static_cast<std::size_t>(bits) / 8;
  const double full = std::ldexp(1.0, bits - 1) - 1;
  for (std::size_t i = 0; i + width <= block.size(); i += width) {
    const double t = static_cast<double>(i / width) / 44100;
    double v = 0.9 * std::sin(2 * kPi * 440 * t);
    if (!tone) {
      v = 0;
      for (const double note : {220.0, 277.2, 329.6}) {
        v += 0.2 * std::sin(2 * kPi * note * t) + 0.06 * std::sin(4 * kPi * note * t) +
             0.03 * std::sin(6 * kPi * note * t);
      }
      v = v * (0.6 + 0.4 * std::sin(2 * kPi * 0.5 * t)) + (static_cast<double>(noise[i]) - 128) / 128 * 0.01;
    }
    const auto sample = static_cast<std::int64_t>(std::lround(v * full)) + (bits == 8 ? 128 : 0);
    for (std::size_t k = 0; k < width; ++k) block[i + k] = static_cast<std::byte>(sample >> (8 * k));
  }
  // Any marker the sound spells by chance, broken by lower-casing its last letter.
  for (std::size_t i = 0; i + kMarker.size() <= block.size(); ++i) {
    if (std::memcmp(block.data() + i, kMarker.data(), kMarker.size()) == 0) block[i + 3] ^= std::byte{0x20};
  }
}

struct Content {
  const char* name;
  std::function<void(std::vector<std::byte>&)> fill;
};

const std::vector<Content>& Contents() {
  static const std::vector<Content> contents{
      {"noise", [](auto& b) { MarkerFreeNoise().Fill(b); }},
      {"silence", [](auto& b) { std::fill(b.begin(), b.end(), std::byte{0}); }},
      {"silence_8_bit", [](auto& b) { std::fill(b.begin(), b.end(), std::byte{0x80}); }},
      {"sound_8_bit", [](auto& b) { FillSound(b, 8, false); }},
      {"sound_16_bit", [](auto& b) { FillSound(b, 16, false); }},
      {"sound_24_bit", [](auto& b) { FillSound(b, 24, false); }},
      {"tone_16_bit", [](auto& b) { FillSound(b, 16, true); }},
      {"false_start_every_64", [](auto& b) { PlantFalseStarts(b, 64); }},
      {"false_start_every_4", [](auto& b) { PlantFalseStarts(b, 4); }},
      // The marker's first three letters over and over.
      {"near_misses", [](auto& b) { for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::byte("FRM"[i % 3]); }},
      {"first_letter_repeated", [](auto& b) { std::fill(b.begin(), b.end(), std::byte{'F'}); }},
  };
  return contents;
}

using Search = std::function<std::optional<std::size_t>(std::span<const std::byte>)>;

const std::vector<std::pair<const char*, Search>>& Designs() {
  namespace designs = orvatel::bench;
  static const std::vector<std::pair<const char*, Search>> searches{
      {"FindInBlock", [](auto b) { return orvatel::FindInBlock(b, kMarker); }},
      {"memchr_first_letter", [](auto b) { return designs::MemchrThenCompare(b, kMarker, 0); }},
      {"memchr_last_letter", [](auto b) { return designs::MemchrThenCompare(b, kMarker, kMarker.size() - 1); }},
      {"memchr_pair", [](auto b) { return designs::MemchrPair(b, kMarker); }},
      {"memmem", [](auto b) { return designs::Memmem(b, kMarker); }},
      {"previous_sift", [](auto b) { return designs::FirstAndLastLetterSift(b, kMarker); }},
  };
  return searches;
}

// Searches a different block each time, round a set as large as the second
// level cache or larger: the program searches each block once, so neither the
// caches nor the branch predictor learn a block, and a design that stops at
// each occurrence of a letter pays for the stops it could not foresee.
void RunSearch(benchmark::State& state, const Content& content, const Search& search) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::size_t count = std::max<std::size_t>(1, kBlocksBytes / size);
  std::vector<std::byte> blocks(count * size);
  content.fill(blocks);
  std::size_t next = 0;
  for (auto _ : state) {
    bool found = search(std::span<const std::byte>(blocks).subspan(next * size, size)).has_value();
    benchmark::DoNotOptimize(found);
    if (found) state.SkipWithError("the block holds the marker");
    next = (next + 1) % count;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

std::string ProcessorName() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

constexpr std::int64_t kProgramBlock = static_cast<std::int64_t>(orvatel::kBlockSize);
constexpr std::int64_t kLargerThanCaches = std::int64_t{64} << 20;

}  // namespace

// Names are DESIGN/CONTENT/BYTES. Every design on every content in the
// program's block; FindInBlock also on noise out of the caches, and on the
// contents that stop memchr most often in a block 64 times larger, to show that
// its time grows with the size alone.
int main(int argc, char** argv) {
  for (const Content& content : Contents()) {
    for (const auto& [design, search] : Designs()) {
      auto* benchmark = benchmark::RegisterBenchmark((std::string(design) + "/" + content.name).c_str(), RunSearch,
                                                     content, search);
      benchmark->Arg(kProgramBlock);
      if (std::string_view(design) == "FindInBlock" && std::string_view(content.name) == "noise") {
        benchmark->Arg(kLargerThanCaches);
      }
      const std::string_view name = content.name;
      const bool stops_most = name == "first_letter_repeated" || name == "false_start_every_4";
      if (std::string_view(design) == "FindInBlock" && stops_most) {
        benchmark->Arg(64 * kProgramBlock);
      }
    }
  }
  benchmark::AddCustomContext("processor", ProcessorName());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
