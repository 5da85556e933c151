#!/usr/bin/env bash
# Without a display to open the window on, the program says so in one line on
# standard error, with the system's reason, and ends with exit code 1.
source "$(dirname "$0")/wine_session.sh"
start_session

DISPLAY='' start_program
wait_for_exit 60
((exit_status == 1)) || fail "exit code $exit_status without a display"
grep -Eq $'^orvatel: cannot open the window: [^\r]+\r$' "$work/err" ||
  fail "no reason on standard error: $(od -c "$work/err" | head)"
expected_window_output | cmp -s - "$work/out" ||
  fail "unexpected standard output: $(od -c "$work/out" | head)"
echo "without a display: $(tr -d '\r' <"$work/err"); exit code 1"
