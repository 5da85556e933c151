#include "file_io.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <string>

#include "long_names.hpp"

namespace orvatel::file_io {
namespace {

// One call moves at most this many bytes; the callers loop.
constexpr std::size_t kMaxStep = std::size_t{1} << 30;

int LastError() noexcept { return static_cast<int>(::GetLastError()); }

// The handle of a successful open, or the error number of a failed one.
int Opened(HANDLE handle, FileHandle& file) noexcept {
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file = FileHandle(handle);
  return 0;
}

OVERLAPPED At(std::uint64_t offset) noexcept {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFF'FFFFu);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

DWORD Step(std::size_t size) noexcept { return static_cast<DWORD>(std::min(size, kMaxStep)); }

}  // namespace

// Shared for reading only: while the run holds the sample file, nobody may write
// it, this program included, under whatever name (another case, a relative path,
// its short name, a hard link): creating the output under one of its names fails
// with the system's sharing violation before one byte changes. A directory cannot
// be opened this way at all.
int OpenForReading(const FileName& name, FileHandle& file) noexcept {
  return Opened(::CreateFileW(SystemName(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                file);
}

int OpenForWriting(const FileName& name, FileHandle& file) noexcept {
  return Opened(::CreateFileW(SystemName(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                file);
}

// Windows opens its devices under these names in every folder, whatever extension
// follows (nul.wav is NUL) and in any case.
std::optional<std::string_view> DeviceKind(const FileName& name) noexcept {
  static constexpr std::array<std::wstring_view, 22> kDeviceNames = {
      L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6", L"COM7",
      L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
  const std::wstring last = name.filename().native();
  std::wstring stem = last.substr(0, last.find(L'.'));
  // Blanks before the extension do not count either ("nul .wav").
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (wchar_t& c : stem) c = static_cast<wchar_t>(std::towupper(c));
  if (std::find(kDeviceNames.begin(), kDeviceNames.end(), stem) == kDeviceNames.end()) return std::nullopt;
  return "a device";
}

// Only a file on a disk has a length and an identity to ask for; a console, a
// pipe or a device is none of that.
int Inspect(NativeHandle file, FileFacts& facts) noexcept {
  facts.regular = ::GetFileType(file) == FILE_TYPE_DISK;
  if (!facts.regular) return 0;
  if (const int error = SizeOf(file, facts.size)) return error;
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(file, &info)) {
    facts.identity = FileIdentity{info.dwVolumeSerialNumber,
                                  (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    // Counted in steps of 100 ns since 1601.
    const std::uint64_t ticks =
        (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
    facts.modified = FileTime{static_cast<std::int64_t>(ticks / 10'000'000),
                              static_cast<std::uint32_t>(ticks % 10'000'000 * 100)};
  }
  return 0;
}

int SizeOf(NativeHandle file, std::uint64_t& size) noexcept {
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(file, &length)) return LastError();
  size = static_cast<std::uint64_t>(length.QuadPart);
  return 0;
}

// ReadFile and WriteFile with the offset in an OVERLAPPED record, on a file
// opened for synchronous use.
int ReadAt(NativeHandle file, std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept {
  OVERLAPPED position = At(offset);
  DWORD read = 0;
  got = 0;
  if (!::ReadFile(file, out.data(), Step(out.size()), &read, &position)) {
    // Reading at or past the end of the file is the end, not a failure.
    const int error = LastError();
    return error == ERROR_HANDLE_EOF ? 0 : error;
  }
  got = read;
  return 0;
}

int WriteAt(NativeHandle file, std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept {
  OVERLAPPED position = At(offset);
  DWORD written = 0;
  put = 0;
  if (!::WriteFile(file, bytes.data(), Step(bytes.size()), &written, &position)) return LastError();
  put = written;
  return 0;
}

int Empty(NativeHandle file) noexcept {
  if (!::SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) return LastError();
  return 0;
}

int Close(NativeHandle file) noexcept { return ::CloseHandle(file) ? 0 : LastError(); }

}  // namespace orvatel::file_io
