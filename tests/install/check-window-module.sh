#!/usr/bin/env bash
# Checks that an installed program, started without arguments, loads the
# window module from its own prefix's library folder. The display named does
# not exist, so the window cannot open and the program ends with status 1
# after the module has been loaded and Qt has tried to connect.
# Usage: check-window-module.sh PROGRAM MODULE
set -uo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
program=$1 module=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u WAYLAND_DISPLAY DISPLAY=:65000 QT_QPA_PLATFORM=xcb LD_DEBUG=files "$program" >"$work/stdout" 2>"$work/stderr"
status=$?

((status == 1)) || fail "started without a reachable display, $program ended with $status, not 1"
expected_window_output | cmp -s - "$work/stdout" ||
  fail "standard output: $(cat -A "$work/stdout")"
grep -qF "file=$module [0];  generating link map" "$work/stderr" ||
  fail "$program did not load $module: $(grep -v '^ *[0-9]*:' "$work/stderr")"
grep -q '^orvatel: cannot open the window: ' "$work/stderr" || fail "no line on standard error says why no window opens"

end_of_checks
echo "window module: loaded from $module"
