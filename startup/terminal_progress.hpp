#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orvatel::startup {

// " 42% of 512.0 MiB, 410.3 MiB/s, 1 s left": copied of total sample bytes,
// after copying for `copying`.
std::string ProgressLine(std::uint64_t copied, std::uint64_t total, std::chrono::duration<double> copying);

// One line on a terminal that follows a long sample copy, redrawn in place with
// carriage returns. It appears only once the conversion has run for a second, so
// ordinary conversions never show it, and it is erased before anything else is
// written. Writes to it are not checked: it is a courtesy, not a report.
class TerminalProgress {
 public:
  using Clock = std::chrono::steady_clock;

  // Where the line goes, written without checks.
  using Writer = std::function<void(std::string_view text)>;

  // write: onto a terminal. The conversion starts now.
  explicit TerminalProgress(Writer write, Clock::time_point start = Clock::now()) noexcept
      : write_(std::move(write)), start_(start) {}
  ~TerminalProgress() { Erase(); }
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // copied of total sample bytes, the first call as the copy begins.
  void Update(std::uint64_t copied, std::uint64_t total, Clock::time_point now = Clock::now());
  // Blanks the line, if one is shown, and puts the cursor back at its start.
  void Erase() noexcept;

 private:
  static constexpr std::chrono::seconds kQuietStart{1};
  static constexpr std::chrono::milliseconds kRedrawEvery{200};

  void Draw(const std::string& line) noexcept;

  Writer write_;
  Clock::time_point start_;
  Clock::time_point copy_start_{};
  Clock::time_point last_draw_{};
  bool copy_started_ = false;
  std::size_t shown_width_ = 0;
};

}  // namespace orvatel::startup
