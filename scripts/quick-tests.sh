#!/usr/bin/env bash
# The daily loop (scripts/run-tests --quick): an incremental build in build/, the
# native build of step 10 and of "cmake --preset native" typed by hand (the same
# configuration, so neither rebuilds what the other built), a warning in our own
# code counted as an error, and the platform-neutral tests: unit, end to end,
# property and fault tests. The other steps (sanitizers, valgrind, the window, the
# package, the other platforms, the page, the README) are for the whole run.
source "$(dirname "$0")/lib/step-setup.sh"
suites=(unit e2e property faults)
targets=(orvatel)
for suite in "${suites[@]}"; do targets+=("tests/$suite/all"); done
cmake --preset native >/dev/null
cmake --build --preset native --target "${targets[@]}"
fail_on_warnings "$(preset_build_folder native)"
# The suites' tests carry the label "quick". Many of them wait more than they
# compute (the progress line waits out its first second), so twice as many run
# at once as there are cores.
ctest --preset native -L quick -j "$((2 * $(nproc)))"
