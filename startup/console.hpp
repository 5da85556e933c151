#pragma once

#include <string_view>

// The standard streams. Text is UTF-8 (names on POSIX: their bytes as they are);
// each platform hands it to its console or to whatever file or pipe the stream is.
namespace orvatel::startup {

// Standard output, written a line at a time with CR LF line ends. Every write is
// checked: a closed or full output, or a reader that went away, raises an IoError.
class Console {
 public:
  void WriteLine(std::string_view text);
};

// Writes that report nothing back, for the failure report (there is nobody left
// to tell) and for the progress line (a courtesy, not a report).
void WriteStandardOutputUnchecked(std::string_view text) noexcept;
void WriteStandardErrorUnchecked(std::string_view text) noexcept;

// The line end of standard error's lines on this platform: "\n" on POSIX, CR LF
// on Windows.
std::string_view ErrorLineEnd() noexcept;

// True when standard output, or standard error, shows on a terminal or console,
// not in a file or pipe.
bool StandardOutputIsTerminal() noexcept;
bool StandardErrorIsTerminal() noexcept;

}  // namespace orvatel::startup
