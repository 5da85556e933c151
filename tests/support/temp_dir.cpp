/*
 * Makes a randomly named folder under the system's temporary one and removes it, contents
 * included, on destruction; after 100 taken names the constructor throws.
 */
#include "temp_dir.hpp"

#include <random>
#include <stdexcept>
#include <string>

namespace orvatel::test_support {

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("orvatel-test-" + std::to_string(random() % 1'000'000'000'000u));
    // create_directory says false when the name is taken: then another try.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  // With an error code remove_all reports failures here instead of throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace orvatel::test_support
