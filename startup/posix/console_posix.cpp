/*
 * Writes to the standard streams with plain write calls, looping because one call may take only
 * part of the text and retrying when a signal interrupts it. WriteLine turns a failure into an
 * exception, whereas the unchecked writers share WriteAll, which gives up silently and leaves the
 * rest unwritten.
 */
#include "console.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "io_error.hpp"

namespace orvatel::startup {
namespace {

void WriteAll(int fd, std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

void Console::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t put = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowSystemError(ErrorNumber(errno), SystemCall::Writing, IoAction::WritingStandardOutput, "");
    // A write that returns 0 sets no errno and makes no progress, so without this throw the loop
    // could spin forever.
    if (put == 0) throw IoError(IoCode::DiskFull, IoAction::WritingStandardOutput, "", "nothing was written");
    done += static_cast<std::size_t>(put);
  }
}

void WriteStandardOutputUnchecked(std::string_view text) noexcept { WriteAll(STDOUT_FILENO, text); }

void WriteStandardErrorUnchecked(std::string_view text) noexcept { WriteAll(STDERR_FILENO, text); }

std::string_view ErrorLineEnd() noexcept { return "\n"; }

bool StandardOutputIsTerminal() noexcept { return ::isatty(STDOUT_FILENO) == 1; }

bool StandardErrorIsTerminal() noexcept { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace orvatel::startup
