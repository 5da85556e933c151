/*
 * Converts text between UTF-8 and UTF-16 by calling the system's converter twice, first to measure
 * the result and then to fill a string of exactly that size.
 */
#include "wide_text.hpp"

#include <windows.h>

namespace orvatel {

std::string Utf8FromWide(std::wstring_view text) {
  // The system's converter treats a length of 0 as an error, so empty text returns here.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, converted.data(), size, nullptr, nullptr);
  return converted;
}

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring converted(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(), size);
  return converted;
}

}  // namespace orvatel
