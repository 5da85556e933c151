// Checks what a run over a whole sample library left behind: beside every
// sample file (.iff in any case) the WAVE file of the same name, and each one
// holding what it must.
//
//   orvatel_bench_library_check FOLDER conversion|copy
//
// conversion: every output equals what the reference model of a conversion
//             writes for its sample file (tests/support/conversion_model).
// copy:       every output equals its sample file byte for byte (cp's run).
// Names up to ten of the files that fail, and exits with 1 if any does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "conversion_model.hpp"
#include "sample_builder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace orvatel::test_support;

constexpr int kNamedAtMost = 10;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

class Problems {
 public:
  void Add(const fs::path& file, std::string_view what) {
    if (++count_ <= kNamedAtMost) std::cerr << "orvatel_bench_library_check: " << file.string() << ": " << what << '\n';
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::string_view(argv[2]) != "conversion" && std::string_view(argv[2]) != "copy")) {
    std::cerr << "usage: orvatel_bench_library_check FOLDER conversion|copy\n";
    return 2;
  }
  const fs::path folder = argv[1];
  const bool conversion = std::string_view(argv[2]) == "conversion";

  std::vector<fs::path> samples;
  std::set<fs::path> outputs;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const std::string extension = Lower(it->path().extension().string());
    if (extension == ".iff") samples.push_back(it->path());
    if (extension == ".wav") outputs.insert(it->path());
  }
  if (error) {
    std::cerr << "orvatel_bench_library_check: cannot read " << folder.string() << ": " << error.message() << '\n';
    return 2;
  }
  std::sort(samples.begin(), samples.end());

  Problems problems;
  std::uint64_t bytes = 0;
  for (const fs::path& sample : samples) {
    // The recipe's "${1%.*}.wav": the last extension replaced.
    fs::path output = sample;
    output.replace_extension(".wav");
    if (outputs.erase(output) == 0) {
      problems.Add(sample, "no output beside it");
      continue;
    }
    const Bytes input = ReadFile(sample.string());
    const Bytes written = ReadFile(output.string());
    bytes += written.size();
    if (conversion) {
      const ModelResult expected = ModelConversion(input);
      if (expected.outcome != ModelOutcome::Done || !expected.output) {
        problems.Add(sample, "the reference model does not convert it: not a valid library file");
      } else if (written != *expected.output) {
        problems.Add(output, "differs from what the reference model writes");
      }
    } else if (written != input) {
      problems.Add(output, "is not a copy of its sample file");
    }
  }
  for (const fs::path& stray : outputs) problems.Add(stray, "an output without a sample file");

  if (samples.empty()) problems.Add(folder, "holds no sample file");
  if (problems.count() > 0) {
    std::cerr << "orvatel_bench_library_check: " << problems.count() << " of " << samples.size()
              << " files failed the check\n";
    return 1;
  }
  std::cout << "all " << samples.size() << " outputs present and equal to "
            << (conversion ? "the reference model's conversion" : "their sample files") << " (" << bytes
            << " bytes)\n";
  return 0;
}
