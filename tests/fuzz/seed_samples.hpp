#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sample_builder.hpp"

namespace orvatel::test_support {

// Small sample files, one for each road through a conversion (every outcome, the
// failures at each step, chunk layouts the converter must accept): where fuzzing
// starts from, and what the replay test runs in every build.
std::vector<std::pair<std::string, Bytes>> SeedSamples();

}  // namespace orvatel::test_support
