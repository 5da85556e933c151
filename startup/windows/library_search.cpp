#include "library_search.hpp"

#include <windows.h>

#include <cstddef>

// The image's load configuration. Windows 10 (1607 and later) reads its
// DependentLoadFlags before resolving any import, so the DLLs that the
// program's own imports pull in are taken from the system's folder as well,
// before the first line of the program runs. MinGW-w64's headers call that
// field Reserved1. The linker finds the structure by this name; where the
// linker leaves the image's entry for it empty, the step after linking fills
// it in (cmake/LoadConfigEntry.cmake).
// Filled in at compile time (constinit): the loader reads it before any of the
// program's code has run.
static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY64, Reserved1) == 0x4E);
namespace {
constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 SystemFolderOnly() {
  IMAGE_LOAD_CONFIG_DIRECTORY64 config{};
  config.Size = sizeof config;
  config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
  return config;
}
}  // namespace
extern "C" {
extern const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used;
[[gnu::used]] constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = SystemFolderOnly();
}

namespace orvatel::startup {

void RestrictLibrarySearch() {
  // Fails only for flags the system does not know; this one it knows on every
  // Windows that has the function (8 and later, 7 with its 2011 update).
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace orvatel::startup
