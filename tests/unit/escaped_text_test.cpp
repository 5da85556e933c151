#include "escaped_text.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace orvatel::startup {
namespace {

// What could act on a terminal is written out; text, including UTF-8 letters
// and the backslashes of Windows paths, is left alone.
TEST(EscapeControlCharactersTest, EscapesWhatATerminalWouldActOn) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, std::string_view> table[] = {
      {"plain 'name.iff'", "plain 'name.iff'"},
      {"C:\\Music\\a.iff", "C:\\Music\\a.iff"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
      {"\x1B[31mred", "\\033[31mred"},
      {"a\nb\tc\rd\ae\bf\vg\fh", "a\\nb\\tc\\rd\\ae\\bf\\vg\\fh"},
      {"nul\0here"sv, "nul\\000here"},
      {"del\x7F", "del\\177"},
      {"csi \xC2\x9B" "31m", "csi \\302\\23331m"},          // C1 control, as UTF-8
      {"lone \x9B" "31m", "lone \\23331m"},                 // C1 control, as a Latin-1 byte
      {"latin1 caf\xE9", "latin1 caf\\351"},                // not UTF-8
      {"cut \xE2\x82", "cut \\342\\202"},                   // a sequence cut short
      {"overlong \xC0\xAF", "overlong \\300\\257"},
      {"surrogate \xED\xA0\x80", "surrogate \\355\\240\\200"},
      {"nbsp \xC2\xA0", "nbsp \xC2\xA0"},                   // U+00A0, past the C1 range
  };
  for (const auto& [text, shown] : table) EXPECT_EQ(EscapeControlCharacters(text), shown) << text;
}

}  // namespace
}  // namespace orvatel::startup
