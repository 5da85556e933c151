#!/usr/bin/env bash
# The unit, end-to-end, property, fault and fuzz-replay tests again under valgrind's
# memcheck. Each test program runs on valgrind and so does every program it starts
# (orvatel above all); a memory error or a leak in any of them fails the test.
source "$(dirname "$0")/../lib/step-setup.sh"
# Some cases run the program as another user, under valgrind too: the suppressions
# go where that user can read them, whatever the checkout's permissions.
suppressions=$(mktemp /tmp/orvatel-valgrind-XXXXXX.supp)
trap 'rm -f "$suppressions"' EXIT
cp scripts/valgrind.supp "$suppressions"
chmod 644 "$suppressions"
valgrind=(valgrind -q --error-exitcode=99 --leak-check=full --vgdb=no
  --trace-children=yes "--trace-children-skip=*/python3*,*/sox,*/soxi,*/sh,*/bash"
  "--suppressions=$suppressions")
suites=()
targets=(orvatel)
for suite in unit e2e property faults fuzz; do
  if [[ -f tests/$suite/CMakeLists.txt ]]; then
    suites+=("$suite")
    targets+=("tests/$suite/all")
  fi
done

# valgrind goes in front of every test command, and of GoogleTest's test discovery.
cmake --preset valgrind "-DCMAKE_CROSSCOMPILING_EMULATOR=$(IFS=';'; echo "${valgrind[*]}")" >/dev/null
cmake --build --preset valgrind --target "${targets[@]}"
fail_on_warnings "$(preset_build_folder valgrind)"

# valgrind keeps descriptors of its own above the program's limit, so the
# open-file limit case cannot be staged under it; and the races of a name
# swapped hundreds of times run the same few paths as the other cases, at
# minutes each under valgrind. Both run in the other steps.
for suite in "${suites[@]}"; do
  ctest_noting_skips --test-dir "$(preset_build_folder valgrind)/tests/$suite" --output-on-failure -j "$(nproc)" -E 'TooManyOpenFiles|NameRaceTest'
done
