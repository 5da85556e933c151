#include "io_error.hpp"

#include <gtest/gtest.h>

namespace orvatel {
namespace {

TEST(IoErrorTest, WordsForEachCode) {
  const std::pair<int, const char*> table[] = {
      {2, "File not found"},   {3, "Invalid filename"},        {4, "Too many open files"},
      {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
      {106, "Invalid numeric input"}, {32, "I/O error 32"},     {223, "I/O error 223"},
      {29, "I/O error 29"}};
  for (const auto& [code, words] : table) EXPECT_EQ(IoErrorWords(code), words) << code;
}

TEST(IoErrorTest, MessageNamesActionFileWordsAndCause) {
  const IoError error(2, "cannot open", "BLOOP.IFF", "No such file or directory");
  EXPECT_STREQ(error.what(), "cannot open 'BLOOP.IFF': File not found (No such file or directory)");
  const IoError console(32, "cannot write to standard output", "", "Broken pipe");
  EXPECT_STREQ(console.what(), "cannot write to standard output: I/O error 32 (Broken pipe)");
}

TEST(IoErrorTest, ExplanationLeavesOutTheWords) {
  EXPECT_EQ(IoError(32, "cannot create", "/home/me/bloop.iff", "it is the sample file itself").explanation(),
            "cannot create '/home/me/bloop.iff': it is the sample file itself");
  EXPECT_EQ(IoError(32, "cannot write to standard output", "", "Broken pipe").explanation(),
            "cannot write to standard output: Broken pipe");
  EXPECT_EQ(IoError(5, "cannot open", "a.iff", "").explanation(), "cannot open 'a.iff'");
}

TEST(IoErrorTest, SiteIdentifiesTheRaisingPlace) {
  const IoError first(2, "a", "b", "c");
  const IoError second(2, "a", "b", "c");
  EXPECT_NE(first.site(), second.site());
}

}  // namespace
}  // namespace orvatel
