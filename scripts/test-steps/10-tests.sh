#!/usr/bin/env bash
# The whole suite on an optimised build with debug information (the native
# preset, build/).
source "$(dirname "$0")/../lib/step-setup.sh"
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native -j "$(nproc)"
