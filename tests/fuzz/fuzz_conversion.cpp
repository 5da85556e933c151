// The fuzz target: the fuzzer's bytes are the sample file. Each input is converted
// in this process, on files in memory, and held against the reference model. A difference aborts, like a crash, a sanitizer report or a leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "model_check.hpp"

namespace {

orvatel::test_support::ModelCheck& Check() {
  static orvatel::test_support::ModelCheck check;
  return check;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto sample = std::as_bytes(std::span(data, size));
  const std::string differences = Check().Compare(sample);
  if (!differences.empty()) {
    std::fprintf(stderr, "The conversion of a %zu-byte sample file disagrees with the model (%s):\n%s", size,
                 orvatel::test_support::Summary(Check().model()).c_str(), differences.c_str());
    std::abort();
  }
  return 0;
}
