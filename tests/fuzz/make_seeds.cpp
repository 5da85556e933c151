// Writes the seed sample files into a folder, one file each, as a starting corpus.
#include <cstdio>
#include <filesystem>

#include "seed_samples.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  for (const auto& [name, bytes] : orvatel::test_support::SeedSamples()) {
    orvatel::test_support::WriteFile((std::filesystem::path(argv[1]) / name).string(), bytes);
  }
  return 0;
}
