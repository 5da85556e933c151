#!/usr/bin/env bash
# orvatel.exe for Windows, cross-built with MinGW-w64 with its tests (the
# windows-tests preset, build-windows/), and the tests under Wine: the unit
# tests, the program end to end, the window on a virtual display driven by
# xdotool, its imported DLLs, the zip file and the installer.
source "$(dirname "$0")/../lib/step-setup.sh"
cmake --preset windows-tests >/dev/null
cmake --build --preset windows-tests
fail_on_warnings "$(preset_build_folder windows-tests)"
# Wine makes its prefix (~/.wine) at its first start; two tests that start it
# at once on a new machine race each other there, so it is made first, alone.
cmake/wine-emulator wineboot --init && wineserver --wait
ctest_noting_skips --preset windows-tests -j "$(nproc)"
