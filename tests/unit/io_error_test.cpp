/*
 * Pins the texts an I/O error gives: the words for a code, the full message with action, file
 * name, words and cause, and the explanation that leaves out the words, along with the site that
 * tells raising places apart.
 */
#include "io_error.hpp"

#include <gtest/gtest.h>

namespace orvatel {
namespace {

TEST(IoErrorTest, WordsForEachCode) {
  const std::pair<IoCode, const char*> table[] = {
      {IoCode::FileNotFound, "File not found"},       {IoCode::InvalidFilename, "Invalid filename"},
      {IoCode::TooManyOpenFiles, "Too many open files"},  {IoCode::AccessDenied, "File access denied"},
      {IoCode::ReadBeyondEnd, "Read beyond end of file"}, {IoCode::DiskFull, "Disk full"},
      {IoCode::InvalidNumericInput, "Invalid numeric input"}, {IoCode::SharingViolation, "I/O error 32"},
      {IoCode::WaveTooLarge, "I/O error 223"},           {IoCode{29}, "I/O error 29"}};
  // A code without words of its own falls back to "I/O error" and its number, so SharingViolation
  // reads as 32. The number streamed at the end tells which row failed.
  for (const auto& [code, words] : table) EXPECT_EQ(IoErrorWords(code), words) << static_cast<int>(code);
}

TEST(IoErrorTest, MessageNamesActionFileWordsAndCause) {
  const IoError error(IoCode::FileNotFound, IoAction::Opening, "BLOOP.IFF", "No such file or directory");
  EXPECT_STREQ(error.what(), "cannot open 'BLOOP.IFF': File not found (No such file or directory)");
  const IoError console(IoCode::SharingViolation, IoAction::WritingStandardOutput, "", "Broken pipe");
  EXPECT_STREQ(console.what(), "cannot write to standard output: I/O error 32 (Broken pipe)");
}

TEST(IoErrorTest, ExplanationLeavesOutTheWords) {
  EXPECT_EQ(IoError(IoCode::SharingViolation, IoAction::Creating, "/home/me/bloop.iff", "it is the sample file itself").explanation(),
            "cannot create '/home/me/bloop.iff': it is the sample file itself");
  EXPECT_EQ(IoError(IoCode::SharingViolation, IoAction::WritingStandardOutput, "", "Broken pipe").explanation(),
            "cannot write to standard output: Broken pipe");
  // An empty cause takes its colon along, so the text ends at the file name.
  EXPECT_EQ(IoError(IoCode::AccessDenied, IoAction::Opening, "a.iff", "").explanation(), "cannot open 'a.iff'");
}

TEST(IoErrorTest, SiteIdentifiesTheRaisingPlace) {
  // Both errors get equal arguments, so only the place of construction can make their sites
  // differ.
  const IoError first(IoCode::FileNotFound, IoAction::Opening, "b", "c");
  const IoError second(IoCode::FileNotFound, IoAction::Opening, "b", "c");
  EXPECT_NE(first.site(), second.site());
}

}  // namespace
}  // namespace orvatel
