#include "console.hpp"

#include <windows.h>

#include <string>

#include "io_error.hpp"
#include "last_system_error.hpp"
#include "wide_text.hpp"

namespace orvatel::startup {
namespace {

bool IsConsole(HANDLE stream) {
  DWORD mode = 0;
  return stream != nullptr && stream != INVALID_HANDLE_VALUE && ::GetConsoleMode(stream, &mode);
}

// On a console the text goes in UTF-16, which shows every name as it is
// whatever the console's code page; into a file or a pipe it goes as UTF-8.
// False (GetLastError tells why) on a failed write; all_stored says whether every
// character was taken.
bool Write(HANDLE stream, std::string_view text, bool& all_stored) {
  all_stored = true;
  if (IsConsole(stream)) {
    const std::wstring wide = WideFromUtf8(text);
    DWORD written = 0;
    if (!::WriteConsoleW(stream, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) return false;
    all_stored = written == wide.size();
    return true;
  }
  while (!text.empty()) {
    DWORD written = 0;
    if (!::WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) return false;
    if (written == 0) {
      all_stored = false;
      return true;
    }
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

void Console::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  bool all_stored = true;
  if (!Write(::GetStdHandle(STD_OUTPUT_HANDLE), line, all_stored)) {
    ThrowSystemError(LastSystemError(), SystemCall::Writing, IoAction::WritingStandardOutput, "");
  }
  if (!all_stored) throw IoError(IoCode::DiskFull, IoAction::WritingStandardOutput, "", "nothing more was written");
}

void WriteStandardOutputUnchecked(std::string_view text) noexcept {
  try {
    bool all_stored = true;
    Write(::GetStdHandle(STD_OUTPUT_HANDLE), text, all_stored);
  } catch (...) {
  }
}

void WriteStandardErrorUnchecked(std::string_view text) noexcept {
  try {
    bool all_stored = true;
    Write(::GetStdHandle(STD_ERROR_HANDLE), text, all_stored);
  } catch (...) {
  }
}

std::string_view ErrorLineEnd() noexcept { return "\r\n"; }

bool StandardOutputIsTerminal() noexcept { return IsConsole(::GetStdHandle(STD_OUTPUT_HANDLE)); }

bool StandardErrorIsTerminal() noexcept { return IsConsole(::GetStdHandle(STD_ERROR_HANDLE)); }

}  // namespace orvatel::startup
