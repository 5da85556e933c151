#include "window_launcher.hpp"

#include <dlfcn.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "failure_report.hpp"
#include "window_entry.hpp"

namespace orvatel::startup {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Qt would abort without a display; QT_QPA_PLATFORM names a platform that
// needs none (offscreen, vnc) or says which one to try.
bool DisplayConfigured() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

int NoWindow(const std::string& reason) {
  ReportNoWindow(reason.c_str());
  return 1;
}

// Beside the program in a build tree; in the library folder once installed.
std::vector<std::filesystem::path> ModuleCandidates(const std::filesystem::path& program_folder) {
  return {program_folder / ORVATEL_WINDOW_MODULE_FILE,
          (program_folder / ORVATEL_WINDOW_RELATIVE_DIR / ORVATEL_WINDOW_MODULE_FILE).lexically_normal()};
}

}  // namespace

int LaunchWindow(int argc, char** argv) {
  if (!DisplayConfigured()) return NoWindow("no display (DISPLAY and WAYLAND_DISPLAY are not set)");

  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return NoWindow("cannot find the program's own folder (" + error.message() + ")");

  std::string load_errors;
  for (const std::filesystem::path& candidate : ModuleCandidates(program.parent_path())) {
    void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      if (!load_errors.empty()) load_errors += "; ";
      load_errors += ::dlerror();
      continue;
    }
    void* entry = ::dlsym(module, window::kWindowModuleEntryPoint);
    if (entry == nullptr) return NoWindow(std::string("the window module is not usable: ") + ::dlerror());
    // The module stays loaded until the process ends: Qt is not made to be unloaded.
    return std::bit_cast<window::WindowModuleMain>(entry)(argc, argv, ReportNoWindow);
  }
  return NoWindow("cannot load the window module: " + load_errors);
}

}  // namespace orvatel::startup
