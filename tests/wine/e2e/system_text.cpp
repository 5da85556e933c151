/*
 * Fetches the system's message for an error number, trims its tail and converts it from UTF-16 to
 * UTF-8.
 */
#include <windows.h>

#include "system_text.hpp"

namespace orvatel::e2e {

std::string SystemText(unsigned long error) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast and the
  // LocalFree; inserts such as %1 stay unexpanded, as no arguments are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return {};
  std::wstring wide(text, length);
  ::LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) wide.pop_back();
  // Must follow the loop, since the line end hides the period: "Denied.\r\n" becomes "Denied".
  if (!wide.empty() && wide.back() == L'.') wide.pop_back();
  // Measures only; given an explicit length, the size counts no terminating null.
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace orvatel::e2e
