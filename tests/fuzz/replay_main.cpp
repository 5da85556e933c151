// The fuzz target without libFuzzer: runs it on every seed sample file, then on
// every file named on the command line (or found in a folder named there), such as
// a crash input that libFuzzer saved. It aborts at the first disagreement.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "seed_samples.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Run(const orvatel::test_support::Bytes& bytes) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  int inputs = 0;
  for (const auto& seed : orvatel::test_support::SeedSamples()) {
    Run(seed.second);
    ++inputs;
  }
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> files{argv[i]};
    if (std::filesystem::is_directory(argv[i])) {
      files.clear();
      for (const auto& entry : std::filesystem::directory_iterator(argv[i])) files.push_back(entry.path());
    }
    for (const auto& file : files) {
      Run(orvatel::test_support::ReadFile(file.string()));
      ++inputs;
    }
  }
  std::printf("%d inputs converted as the model says\n", inputs);
  return 0;
}
