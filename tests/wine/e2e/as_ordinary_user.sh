#!/usr/bin/env bash
# Runs a test program under Wine as an ordinary user when started by root: Wine
# keeps a file's read-only attribute as its Unix mode, which root passes, so the
# read-only cases mean something only for another user. That user gets a Wine
# prefix of its own in a scratch folder, removed afterwards. A case that still
# skips fails the run. As any other user the program simply runs.
#
# The checkout may lie where that user cannot look (a private folder), so the
# emulator, the test program and the program it starts are copied into the
# scratch folder first, the program at the same place relative to the tests.
#
# Usage: as_ordinary_user.sh EMULATOR TEST_PROGRAM PROGRAM PROGRAM_FROM_TESTS [ARGUMENTS...]
set -uo pipefail
emulator=$1 test_program=$2 program=$3 program_from_tests=$4
shift 4
limit=600

if [ "$(id -u)" != 0 ]; then
  exec timeout "$limit" "$emulator" "$test_program" "$@"
fi

scratch=$(mktemp -d)
as_user() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$scratch" WINEPREFIX="$scratch/prefix" "$@"
}
finish() {
  # The prefix's wine server belongs to that user and may still be winding down.
  as_user timeout 30 wineserver -k >/dev/null 2>&1
  rm -rf "$scratch"
}
trap finish EXIT
# As deep below the copy's top as the program lies above the tests' folder.
tests_dir=$scratch/build
for part in ${program_from_tests//\// }; do
  [ "$part" = .. ] && tests_dir=$tests_dir/below
done
program_copy=$(realpath -m "$tests_dir/$program_from_tests")
mkdir -p "$tests_dir" "$(dirname "$program_copy")"
cp "$emulator" "$scratch/emulator"
cp "$test_program" "$tests_dir/"
cp "$program" "$program_copy"
chown -R nobody:nogroup "$scratch"
chmod 700 "$scratch"

output=$(as_user timeout "$limit" "$scratch/emulator" "$tests_dir/$(basename "$test_program")" "$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  echo "as_ordinary_user.sh: the run ended with status $status" >&2
  exit "$status"
fi
if grep -q '^\[  SKIPPED \]' <<<"$output"; then
  echo "as_ordinary_user.sh: a case was skipped even for an ordinary user" >&2
  exit 1
fi
