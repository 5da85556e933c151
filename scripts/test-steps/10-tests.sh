#!/usr/bin/env bash
# The whole suite on an optimised build with debug information (the native
# preset, build/).
source "$(dirname "$0")/../lib/step-setup.sh"
cmake --preset native >/dev/null
cmake --build --preset native
fail_on_warnings "$(preset_build_folder native)"
ctest_noting_skips --preset native -j "$(nproc)"
