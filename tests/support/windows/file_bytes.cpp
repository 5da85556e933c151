/*
 * Writes and reads whole files through Win32 calls, turning a failed call into an exception that
 * names the file and the system's error number.
 */
#include "file_bytes.hpp"

#include <windows.h>

#include <stdexcept>

namespace orvatel::test_support {
namespace {

std::runtime_error Failure(const char* what, const std::filesystem::path& file) {
  return std::runtime_error(std::string(what) + " test file " + file.string() + ": error " +
                            std::to_string(::GetLastError()));
}

}  // namespace

void WriteBytes(const std::filesystem::path& file, std::span<const std::byte> bytes) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  const HANDLE handle =
      ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw Failure("cannot create", file);
  DWORD written = 0;
  // A write that succeeds but stores fewer bytes than asked counts as a failure too.
  const bool stored = ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                      written == bytes.size();
  ::CloseHandle(handle);
  if (!stored) throw Failure("cannot write", file);
}

Bytes ReadBytes(const std::filesystem::path& file) {
  // Sharing for writing lets the file be opened even while another handle still has it open for
  // writing.
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw Failure("cannot open", file);
  Bytes bytes;
  std::byte block[65536];
  DWORD got = 0;
  bool read = true;
  // At the end of a file ReadFile succeeds with zero bytes, so read stays true there and turns
  // false only on an error.
  while ((read = ::ReadFile(handle, block, sizeof block, &got, nullptr)) && got > 0) {
    bytes.insert(bytes.end(), block, block + got);
  }
  // Saved before CloseHandle, which may replace the thread's last error, and put back for Failure
  // to report.
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (!read) {
    ::SetLastError(error);
    throw Failure("cannot read", file);
  }
  return bytes;
}

}  // namespace orvatel::test_support
