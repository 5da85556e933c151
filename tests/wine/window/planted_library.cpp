// A DLL that only tells that it was loaded: on loading it makes an empty file
// named after itself with ".loaded" added, beside itself.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  std::wstring marker(MAX_PATH, L'\0');
  marker.resize(::GetModuleFileNameW(self, marker.data(), static_cast<DWORD>(marker.size())));
  marker += L".loaded";
  const HANDLE file = ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  return TRUE;
}
