#!/usr/bin/env bash
# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer
# (the sanitizers preset, build-asan/).
source "$(dirname "$0")/../lib/step-setup.sh"
cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers
fail_on_warnings "$(preset_build_folder sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest_noting_skips --preset sanitizers -j "$(nproc)"
