/*
 * Checks the wording shown to the user: how a failure's words are punctuated, and which text,
 * caption and icon go with each outcome.
 */
#include "box_texts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvatel::texts {
namespace {

// The period is 0x2E. Words ending in "!" (0x21) or "-" (0x2D) stay as they are, as do those
// already ending in a period, while "/" (0x2F) gets one. Empty words stay empty.
TEST(FailureTextTest, EndsWithAPeriodUnlessTheLastCharacterSortsBeforeIt) {
  const std::pair<const char*, const char*> table[] = {
      {"File not found", "File not found."}, {"I/O error 32", "I/O error 32."},
      {"Disk full.", "Disk full."},          {"Stop!", "Stop!"},
      {"half-", "half-"},                    {"a/", "a/."},
      {"", ""},
  };
  for (const auto& [words, shown] : table) EXPECT_EQ(FailureText(words), shown) << words;
}

TEST(OutcomeBoxTest, TextCaptionAndIconForEachOutcome) {
  struct Case {
    Outcome outcome;
    std::string text, caption;
    BoxIcon icon;
  };
  // Texts are compared whole, so the two blanks inside the NotPcm message count, and Done must
  // have an empty caption.
  const Case table[] = {
      {Outcome::Empty, "Empty file", "Error", BoxIcon::Warning},
      {Outcome::NotValid, "This is not a valid WAVE file", "Error", BoxIcon::Warning},
      {Outcome::NotPcm, "This is not an uncompressed WAVE file.  Use microsoft PCM encoding.", "Error", BoxIcon::Stop},
      {Outcome::Done, "Done !", "", BoxIcon::None},
  };
  for (const Case& c : table) {
    const OutcomeBox box = OutcomeBoxFor(c.outcome);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.icon, c.icon);
  }
}

}  // namespace
}  // namespace orvatel::texts
