/*
 * Checks the text of the progress line and, apart from it, what the display sends to the terminal
 * as it draws, redraws and erases. The times are passed in and the output is collected in a
 * string, so no test has to wait, and limits such as the quiet first second are tested to the
 * millisecond.
 */
#include "terminal_progress.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace orvatel::startup {
namespace {

using namespace std::chrono_literals;
constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(ProgressLineTest, ShowsShareSizeRateAndTimeLeft) {
  struct Case {
    std::uint64_t copied, total;
    std::chrono::duration<double> copying;
    const char* line;
  };
  // In the third row 900 MiB remain at 10 MiB/s, which is 90 s, shown as 1 min 30 s. In the
  // second, 2 bytes remain at 1 byte/s: the time left is 2 s although size and rate both round to
  // 0.0.
  const Case table[] = {
      {256 * kMiB, 1024 * kMiB, 2s, " 25% of 1024.0 MiB, 128.0 MiB/s, 6 s left"},
      {1, 3, 1s, " 33% of 0.0 MiB, 0.0 MiB/s, 2 s left"},
      {100 * kMiB, 1000 * kMiB, 10s, " 10% of 1000.0 MiB, 10.0 MiB/s, 1 min 30 s left"},
      {7 * kMiB, 7 * kMiB, 1s, "100% of 7.0 MiB, 7.0 MiB/s, 0 s left"},
      // Nothing copied yet: no rate to tell the time left by.
      {0, 5 * kMiB, 1s, "  0% of 5.0 MiB, 0.0 MiB/s, time left unknown"},
      {0, 0, 1s, "100% of 0.0 MiB, 0.0 MiB/s, 0 s left"},
  };
  for (const Case& c : table) EXPECT_EQ(ProgressLine(c.copied, c.total, c.copying), c.line);
}

// The display writes into a string here, taken and emptied after each step.
class TerminalProgressTest : public ::testing::Test {
 protected:
  std::string Drawn() { return std::exchange(written, {}); }

  std::string written;
  const TerminalProgress::Writer write = [this](std::string_view text) { written += text; };
  const TerminalProgress::Clock::time_point start{};
};

TEST_F(TerminalProgressTest, StaysQuietDuringTheFirstSecond) {
  {
    TerminalProgress progress(write, start);
    progress.Update(0, 10 * kMiB, start + 100ms);
    progress.Update(9 * kMiB, 10 * kMiB, start + 999ms);
  }
  // Checked after the scope has ended, so the destructor is covered too: with no line drawn it
  // must write nothing, not even blanks.
  EXPECT_EQ(Drawn(), "");
}

TEST_F(TerminalProgressTest, DrawsInPlaceAndErasesWhatItDrew) {
  TerminalProgress progress(write, start);
  progress.Update(0, 100 * kMiB, start + 500ms);
  progress.Update(10 * kMiB, 100 * kMiB, start + 1500ms);
  // The rate counts from the first update, not from start: 10 MiB in the second after 500 ms make
  // 10.0 MiB/s, and the other 90 MiB take 9 s.
  const std::string first = "\r 10% of 100.0 MiB, 10.0 MiB/s, 9 s left";
  EXPECT_EQ(Drawn(), first);

  // Redrawn no more than five times a second.
  progress.Update(11 * kMiB, 100 * kMiB, start + 1600ms);
  EXPECT_EQ(Drawn(), "");
  progress.Update(100 * kMiB, 100 * kMiB, start + 2500ms);
  // The shorter line covers the end of the longer one.
  const std::string second = "\r100% of 100.0 MiB, 50.0 MiB/s, 0 s left";
  EXPECT_EQ(Drawn(), second + std::string(first.size() - second.size(), ' '));

  progress.Erase();
  // first.size() counts the leading carriage return, so this is a return, one blank for each
  // visible character of the longer line, and a return.
  std::string blanked(first.size() + 1, ' ');
  blanked.front() = blanked.back() = '\r';
  EXPECT_EQ(Drawn(), blanked);
  progress.Erase();
  EXPECT_EQ(Drawn(), "");
}

TEST_F(TerminalProgressTest, ErasesWhenTheRunEndsByAFailure) {
  {
    TerminalProgress progress(write, start);
    progress.Update(0, 4 * kMiB, start);
    progress.Update(kMiB, 4 * kMiB, start + 2s);
    // Empties the string, so that the text checked below comes from the destructor alone.
    Drawn();
  }  // left by an exception, say
  const std::string erased = Drawn();
  EXPECT_TRUE(erased.starts_with("\r ") && erased.ends_with(" \r")) << erased;
}

}  // namespace
}  // namespace orvatel::startup
