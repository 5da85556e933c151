#include <windows.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "last_system_error.hpp"
#include "long_names.hpp"
#include "system_files.hpp"

namespace orvatel {
namespace {

// One call moves at most this many bytes; the callers loop.
constexpr std::size_t kMaxStep = std::size_t{1} << 30;

// The file of a successful open, or the error number of a failed one.
ErrorNumber Opened(HANDLE handle, std::unique_ptr<File>& file) noexcept {
  if (handle == INVALID_HANDLE_VALUE) return LastSystemError();
  file = std::make_unique<SystemFile>(handle);
  return {};
}

ErrorNumber SizeOf(HANDLE file, std::uint64_t& size) noexcept {
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(file, &length)) return LastSystemError();
  size = static_cast<std::uint64_t>(length.QuadPart);
  return {};
}

// Only a file on a disk has a length and an identity to ask for; a console, a
// pipe or a device is none of that.
ErrorNumber InspectHandle(HANDLE file, FileFacts& facts) noexcept {
  switch (::GetFileType(file)) {
    case FILE_TYPE_DISK: facts.kind = FileKind::Regular; break;
    case FILE_TYPE_PIPE: facts.kind = FileKind::Fifo; break;
    case FILE_TYPE_CHAR: facts.kind = FileKind::CharacterDevice; break;
    default: facts.kind = FileKind::Other; break;
  }
  if (!facts.regular()) return {};
  if (const ErrorNumber error = SizeOf(file, facts.size)) return error;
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
  return {};
}

OVERLAPPED At(std::uint64_t offset) noexcept {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFF'FFFFu);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

DWORD Step(std::size_t size) noexcept { return static_cast<DWORD>(std::min(size, kMaxStep)); }

// Windows opens its devices under these names in every folder and in any case:
// the last part of the path up to its first dot or colon, without the blanks
// before them, so nul.wav, "Aux .WAV", NUL: and con:x.wav all reach a device.
// COM and LPT take the digits 1 to 9 and the superscripts 1 to 3, which
// Windows counts as digits too.
bool IsDeviceName(const FileName& name) noexcept {
  static constexpr std::array<std::wstring_view, 6> kNames = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  static constexpr std::array<std::wstring_view, 2> kNumbered = {L"COM", L"LPT"};
  static constexpr std::wstring_view kPortDigits = L"123456789\u00B9\u00B2\u00B3";
  const std::wstring last = name.filename().native();
  std::wstring stem = last.substr(0, last.find_first_of(L".:"));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  // Upper case for ASCII letters only, whatever the locale: the names are ASCII.
  for (wchar_t& c : stem) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  if (std::find(kNames.begin(), kNames.end(), stem) != kNames.end()) return true;
  return stem.size() == 4 && std::find(kNumbered.begin(), kNumbered.end(), stem.substr(0, 3)) != kNumbered.end() &&
         kPortDigits.find(stem[3]) != std::wstring_view::npos;
}

// Paths of the device namespace (\\.\, \\?\ and \??\ before the rest) reach
// whatever the system names there: a port (\\.\COM10), a pipe, a disk, a
// volume. Only three forms there are paths of files: one on a drive (C:\...),
// on the network (UNC\...) and on a volume by its name (Volume{...}\...).
bool IsInDeviceNamespace(const FileName& name) noexcept {
  std::wstring path = name.native();
  std::replace(path.begin(), path.end(), L'/', L'\\');
  const std::wstring_view view(path);
  static constexpr std::array<std::wstring_view, 3> kPrefixes = {LR"(\\.\)", LR"(\\?\)", LR"(\??\)"};
  const auto prefix = std::find_if(kPrefixes.begin(), kPrefixes.end(),
                                   [view](std::wstring_view p) { return view.starts_with(p); });
  if (prefix == kPrefixes.end()) return false;
  std::wstring rest(view.substr(prefix->size()));
  for (wchar_t& c : rest) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  const bool on_drive = rest.size() > 3 && rest[0] >= L'A' && rest[0] <= L'Z' && rest.substr(1, 2) == LR"(:\)";
  const std::size_t volume_end = rest.find(LR"(}\)");
  const bool on_volume = rest.starts_with(L"VOLUME{") && volume_end != std::wstring::npos && rest.size() > volume_end + 2;
  const bool on_network = rest.starts_with(LR"(UNC\)") && rest.size() > 4;
  return !(on_drive || on_volume || on_network);
}

// Asked of the name's attributes, which opens nothing: Wine tells a device or a
// FIFO that a link of its file system leads to by refusing the question with
// ERROR_INVALID_PARAMETER, where a file or a folder gives its attributes.
bool LeadsToADevice(const FileName& name) noexcept {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (::GetFileAttributesExW(SystemName(name).c_str(), GetFileExInfoStandard, &attributes)) {
    return (attributes.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0;
  }
  return ::GetLastError() == ERROR_INVALID_PARAMETER;
}

}  // namespace

// Shared for reading only: while the run holds the sample file, nobody may write
// it, this program included, under whatever name (another case, a relative path,
// its short name, a hard link): creating the output under one of its names fails
// with the system's sharing violation before one byte changes. A directory cannot
// be opened this way at all.
ErrorNumber SystemFileSystem::OpenForReading(const FileName& name, std::unique_ptr<File>& file) noexcept {
  return Opened(::CreateFileW(SystemName(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                file);
}

ErrorNumber SystemFileSystem::OpenForWriting(const FileName& name, std::unique_ptr<File>& file) noexcept {
  return Opened(::CreateFileW(SystemName(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                file);
}



ErrorNumber SystemFileSystem::InspectStandardStream(StandardStream stream, FileFacts& facts) noexcept {
  const HANDLE handle = ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    facts = FileFacts{};
    return {};
  }
  return InspectHandle(handle, facts);
}

std::optional<FileKind> SystemFileSystem::DeviceKind(const FileName& name) noexcept {
  if (IsDeviceName(name) || IsInDeviceNamespace(name) || LeadsToADevice(name)) return FileKind::Device;
  return std::nullopt;
}

// The share modes given at opening are the claims: nothing more to take.
bool SystemFile::Claim(ClaimFor /*purpose*/) noexcept { return true; }

// Windows keeps no limit on the size of a file a process writes; the room is
// what its volume has free for this user, plus what the existing file takes.
Room SystemFileSystem::RoomFor(const FileName& name) noexcept {
  Room room;
  const std::wstring full = SystemName(name);
  std::wstring folder = full.substr(0, full.find_last_of(L"\\/") + 1);
  if (folder.empty()) folder = L".";
  ULARGE_INTEGER free_for_caller{};
  if (!::GetDiskFreeSpaceExW(folder.c_str(), &free_for_caller, nullptr, nullptr)) return room;
  WIN32_FILE_ATTRIBUTE_DATA existing{};
  std::uint64_t given_back = 0;
  if (::GetFileAttributesExW(full.c_str(), GetFileExInfoStandard, &existing) &&
      (existing.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_SPARSE_FILE)) == 0) {
    given_back = (std::uint64_t{existing.nFileSizeHigh} << 32) | existing.nFileSizeLow;
  }
  room.free_bytes = free_for_caller.QuadPart + given_back;
  return room;
}

ErrorNumber SystemFile::Inspect(FileFacts& facts) noexcept { return InspectHandle(handle_, facts); }

// ReadFile and WriteFile with the offset in an OVERLAPPED record, on a file
// opened for synchronous use.
ErrorNumber SystemFile::ReadAt(std::uint64_t offset, std::span<std::byte> out, std::size_t& got) noexcept {
  OVERLAPPED position = At(offset);
  DWORD read = 0;
  got = 0;
  if (!::ReadFile(handle_, out.data(), Step(out.size()), &read, &position)) {
    // Reading at or past the end of the file is the end, not a failure.
    const ErrorNumber error = LastSystemError();
    return error == ErrorNumber(ERROR_HANDLE_EOF) ? ErrorNumber() : error;
  }
  got = read;
  return {};
}

ErrorNumber SystemFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes, std::size_t& put) noexcept {
  OVERLAPPED position = At(offset);
  DWORD written = 0;
  put = 0;
  if (!::WriteFile(handle_, bytes.data(), Step(bytes.size()), &written, &position)) return LastSystemError();
  put = written;
  return {};
}

ErrorNumber SystemFile::Empty() noexcept {
  if (!::SetFilePointerEx(handle_, LARGE_INTEGER{}, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle_)) {
    return LastSystemError();
  }
  return {};
}

ErrorNumber SystemFile::Close() noexcept {
  if (!is_open()) return {};
  return ::CloseHandle(std::exchange(handle_, kNoHandle)) ? ErrorNumber() : LastSystemError();
}

}  // namespace orvatel
