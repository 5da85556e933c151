// Speed of the in-memory marker search over blocks that hold no marker, so every
// byte is examined. FindInBlock is what the program uses; memmem, a memchr scan
// for the first letter and the standard Horspool searcher are there to compare
// it with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "block_size.hpp"
#include "marker_free_noise.hpp"
#include "marker_search.hpp"

namespace {

constexpr std::string_view kMarker = "FRMT";

enum class Content { Noise, Silence, FalseStartEvery64, FalseStartEvery4, NearMisses };

// The marker's first and last letters in place, but not its middle: "F..T".
void PlantFalseStarts(std::vector<std::byte>& block, std::size_t every) {
  orvatel::bench::MarkerFreeNoise().Fill(block);
  for (std::size_t i = 0; i + kMarker.size() <= block.size(); i += every) {
    block[i] = std::byte{'F'};
    block[i + 1] = std::byte{'.'};
    block[i + 3] = std::byte{'T'};
  }
}

std::vector<std::byte> MakeBlock(Content content, std::size_t size) {
  std::vector<std::byte> block(size);
  switch (content) {
    case Content::Noise:
      orvatel::bench::MarkerFreeNoise().Fill(block);
      break;
    case Content::Silence:
      break;
    case Content::FalseStartEvery64:  // as many false starts as the fast path accepts
      PlantFalseStarts(block, 64);
      break;
    case Content::FalseStartEvery4:  // so many that the search hands over to memmem
      PlantFalseStarts(block, 4);
      break;
    case Content::NearMisses:  // the marker's first three letters over and over
      for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<std::byte>("FRM"[i % 3]);
      break;
  }
  return block;
}

template <typename Search>
void RunSearch(benchmark::State& state, Content content, Search search) {
  const auto block = MakeBlock(content, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    bool found = search(std::span<const std::byte>(block));
    benchmark::DoNotOptimize(found);
    if (found) state.SkipWithError("the block holds the marker");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

bool WithFindInBlock(std::span<const std::byte> block) { return orvatel::FindInBlock(block, kMarker).has_value(); }

bool WithMemmem(std::span<const std::byte> block) {
  return ::memmem(block.data(), block.size(), kMarker.data(), kMarker.size()) != nullptr;
}

// Stops at every occurrence of the first letter and compares the rest there.
bool WithMemchr(std::span<const std::byte> block) {
  const auto* at = reinterpret_cast<const char*>(block.data());
  const auto* const end = at + block.size();
  while (at + kMarker.size() <= end) {
    at = static_cast<const char*>(std::memchr(at, kMarker.front(), static_cast<std::size_t>(end - at)));
    if (at == nullptr || at + kMarker.size() > end) return false;
    if (std::memcmp(at, kMarker.data(), kMarker.size()) == 0) return true;
    ++at;
  }
  return false;
}

bool WithHorspool(std::span<const std::byte> block) {
  const auto* bytes = reinterpret_cast<const char*>(block.data());
  const std::boyer_moore_horspool_searcher searcher(kMarker.begin(), kMarker.end());
  return std::search(bytes, bytes + block.size(), searcher) != bytes + block.size();
}

constexpr std::int64_t kProgramBlock = static_cast<std::int64_t>(orvatel::kBlockSize);
constexpr std::int64_t kLargerThanCaches = std::int64_t{64} << 20;

}  // namespace

BENCHMARK_CAPTURE(RunSearch, FindInBlock_noise, Content::Noise, WithFindInBlock)
    ->Arg(kProgramBlock)->Arg(kLargerThanCaches);
BENCHMARK_CAPTURE(RunSearch, FindInBlock_silence, Content::Silence, WithFindInBlock)->Arg(kProgramBlock);
BENCHMARK_CAPTURE(RunSearch, FindInBlock_false_start_every_64, Content::FalseStartEvery64, WithFindInBlock)
    ->Arg(kProgramBlock);
BENCHMARK_CAPTURE(RunSearch, FindInBlock_false_start_every_4, Content::FalseStartEvery4, WithFindInBlock)
    ->Arg(kProgramBlock);
BENCHMARK_CAPTURE(RunSearch, FindInBlock_near_misses, Content::NearMisses, WithFindInBlock)->Arg(kProgramBlock);
BENCHMARK_CAPTURE(RunSearch, memmem_noise, Content::Noise, WithMemmem)->Arg(kProgramBlock);
BENCHMARK_CAPTURE(RunSearch, memchr_first_letter_noise, Content::Noise, WithMemchr)->Arg(kProgramBlock);
BENCHMARK_CAPTURE(RunSearch, memmem_near_misses, Content::NearMisses, WithMemmem)->Arg(kProgramBlock);
BENCHMARK_CAPTURE(RunSearch, horspool_noise, Content::Noise, WithHorspool)->Arg(kProgramBlock);

BENCHMARK_MAIN();
