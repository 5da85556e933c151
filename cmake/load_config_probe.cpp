// Linked at configure time by LoadConfigEntry.cmake: does the linker point the
// image's load-configuration entry at _load_config_used by itself?
#include <windows.h>

extern "C" {
extern const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used;
[[gnu::used]] const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = {sizeof(IMAGE_LOAD_CONFIG_DIRECTORY64)};
}

int main() { return 0; }
