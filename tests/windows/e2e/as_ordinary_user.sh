#!/usr/bin/env bash
# Runs a test program under Wine as an ordinary user when started by root: Wine
# keeps a file's read-only attribute as its Unix mode, which root passes, so the
# read-only cases mean something only for another user. That user gets a Wine
# prefix of its own in a scratch folder, removed afterwards. A case that still
# skips fails the run. As any other user the program simply runs.
#
# Usage: as_ordinary_user.sh EMULATOR TEST_PROGRAM [ARGUMENTS...]
set -uo pipefail
emulator=$1
shift
limit=600

if [ "$(id -u)" != 0 ]; then
  exec timeout "$limit" "$emulator" "$@"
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
chown nobody:nogroup "$scratch"
chmod 700 "$scratch"

output=$(as_user timeout "$limit" "$emulator" "$@" 2>&1)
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
