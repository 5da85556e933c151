#include "system_error.hpp"

#include <windows.h>

#include "io_error.hpp"
#include "wide_text.hpp"

namespace orvatel {

// Windows numbers its errors the way the codes with words are numbered (2, 3,
// 4, 5, 32); only the ways of running out of space have numbers of their own.
// A number means the same whatever the call was doing.
IoCode CodeForSystemError(ErrorNumber error, SystemCall /*call*/) noexcept {
  switch (error.value()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return IoCode::DiskFull;
    case ERROR_HANDLE_EOF: return IoCode::ReadBeyondEnd;
    default: return IoCode{error.value()};
  }
}

// Windows tells a missing file (2) from a missing folder on its path (3) itself.
IoCode CodeForFailedOpen(ErrorNumber error, const FileName& /*name*/, OpenPurpose /*purpose*/) {
  return CodeForSystemError(error, SystemCall::Other);
}

ErrorNumber NotAFileError() noexcept { return ErrorNumber(ERROR_INVALID_NAME); }

ErrorNumber NotImplementedError() noexcept { return ErrorNumber(ERROR_CALL_NOT_IMPLEMENTED); }

std::string DescribeSystemError(ErrorNumber error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error.value()), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0,
      nullptr);
  if (length == 0 || text == nullptr) return "system error " + std::to_string(error.value());
  std::wstring described(text, length);
  ::LocalFree(text);
  // The system's texts end in a period and a line end; the error line has its own.
  while (!described.empty() && (described.back() == L'\n' || described.back() == L'\r' || described.back() == L' ' ||
                                described.back() == L'.')) {
    described.pop_back();
  }
  return Utf8FromWide(described);
}

}  // namespace orvatel
