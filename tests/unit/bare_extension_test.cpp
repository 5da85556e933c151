#include "bare_extension.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace orvatel::window {
namespace {

// A dialog given "*.iff" or ".wav" as is would put "*" or a second dot into
// the saved name; only the leading run of both goes, whatever follows stays.
TEST(BareExtensionTest, DropsOnlyTheLeadingStarsAndDots) {
  const std::pair<std::string_view, std::string_view> table[] = {
      {"*.iff", "iff"},       {".wav", "wav"},         {"wav", "wav"},       {"**..*.aiff", "aiff"},
      {"*.tar.gz", "tar.gz"}, {"*.w*v", "w*v"},        {"wav.", "wav."},     {"*", ""},
      {".", ""},              {"*.", ""},              {"", ""},
  };
  for (const auto& [extension, bare] : table) EXPECT_EQ(BareExtension(extension), bare) << extension;
}

}  // namespace
}  // namespace orvatel::window
