# orvatel.exe for Windows, cross-built with MinGW-w64 (the "windows" preset),
# and its tests under Wine: the unit tests, the program end to end, the window on
# a virtual display driven by xdotool, its imported DLLs, the zip file and the
# installer.
set -euo pipefail
cmake --preset windows -DORVATEL_BUILD_TESTS=ON >/dev/null
cmake --build --preset windows
ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
