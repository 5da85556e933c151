#include "long_names.hpp"

#include <windows.h>

#include <string_view>

namespace orvatel {
namespace {

std::wstring FullPath(const std::wstring& name) {
  const DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  return full;
}

}  // namespace

std::wstring SystemName(const FileName& name) {
  const std::wstring& given = name.native();
  const std::wstring full = FullPath(given);
  // Unknown (the system will say why when the file is opened) or short enough: as
  // it is. Already behind \\?\: as the full path.
  if (full.size() < MAX_PATH) return given;
  const std::wstring_view path(full);
  if (path.starts_with(LR"(\\?\)")) return full;
  // The device namespace has the same limit as an ordinary path; the same name
  // behind \\?\ has none.
  if (path.starts_with(LR"(\\.\)")) return LR"(\\?\)" + full.substr(4);
  if (path.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

}  // namespace orvatel
