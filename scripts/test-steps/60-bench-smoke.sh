#!/usr/bin/env bash
# The benchmark chain on small fixtures, in the benchmark's own release build
# (build-bench/), which bench/run configures and builds itself: the step needs
# no earlier one. Every tool runs, both converters write the same files, the
# summary and chart are made. Its figures are not checked here; bench/run
# measures for real. The README step counts on this step for its bench/run --quick.
source "$(dirname "$0")/../lib/step-setup.sh"
bench/run --quick
fail_on_warnings "$(preset_build_folder bench)"
