#include "terminal_progress.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace orvatel::startup {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Blanks in pieces, without building a string: erasing must not fail.
void WriteBlanks(const TerminalProgress::Writer& write, std::size_t count) noexcept {
  static constexpr std::string_view kBlanks = "                                                                ";
  for (std::size_t step = 0; count > 0; count -= step) {
    step = std::min(count, kBlanks.size());
    write(kBlanks.substr(0, step));
  }
}

// Rounded up, so the time left never shows as shorter than it is. (Without
// std::ceil: the program then needs no maths library loaded at every start.)
long long WholeSecondsUp(double seconds) {
  const auto whole = static_cast<long long>(seconds);
  return static_cast<double>(whole) < seconds ? whole + 1 : whole;
}

std::string TimeLeft(double seconds) {
  const long long whole = WholeSecondsUp(seconds);
  char text[40];
  if (whole < 60) {
    std::snprintf(text, sizeof text, "%lld s left", whole);
  } else {
    std::snprintf(text, sizeof text, "%lld min %02lld s left", whole / 60, whole % 60);
  }
  return text;
}

}  // namespace

std::string ProgressLine(std::uint64_t copied, std::uint64_t total, std::chrono::duration<double> copying) {
  const unsigned percent = total == 0 ? 100u : static_cast<unsigned>(copied * 100 / total);
  const double seconds = copying.count();
  const double rate = seconds > 0 ? static_cast<double>(copied) / kMiB / seconds : 0.0;
  char head[96];
  std::snprintf(head, sizeof head, "%3u%% of %.1f MiB, %.1f MiB/s, ", percent, static_cast<double>(total) / kMiB,
                rate);
  const std::uint64_t left = copied < total ? total - copied : 0;
  if (left > 0 && copied == 0) return std::string(head) + "time left unknown";
  const double seconds_left = left == 0 ? 0.0 : seconds * static_cast<double>(left) / static_cast<double>(copied);
  return std::string(head) + TimeLeft(seconds_left);
}

void TerminalProgress::Update(std::uint64_t copied, std::uint64_t total, Clock::time_point now) {
  if (!copy_started_) {
    copy_started_ = true;
    copy_start_ = now;
  }
  if (now - start_ < kQuietStart) return;
  if (shown_width_ != 0 && now - last_draw_ < kRedrawEvery) return;
  last_draw_ = now;
  Draw(ProgressLine(copied, total, now - copy_start_));
}

void TerminalProgress::Draw(const std::string& line) noexcept {
  write_("\r");
  write_(line);
  // A shorter line must cover what is left of the longer one before it.
  if (line.size() < shown_width_) WriteBlanks(write_, shown_width_ - line.size());
  shown_width_ = std::max(shown_width_, line.size());
}

void TerminalProgress::Erase() noexcept {
  if (shown_width_ == 0) return;
  write_("\r");
  WriteBlanks(write_, shown_width_);
  write_("\r");
  shown_width_ = 0;
}

}  // namespace orvatel::startup
