#!/usr/bin/env bash
# Checks that an installed program, started without arguments, loads the
# window module from its own prefix's library folder. The display named does
# not exist, so the window cannot open and the program ends with status 1
# after the module has been loaded and Qt has tried to connect.
# Usage: check-window-module.sh PROGRAM MODULE
set -uo pipefail
program=$1 module=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u WAYLAND_DISPLAY DISPLAY=:65000 QT_QPA_PLATFORM=xcb LD_DEBUG=files "$program" >"$work/stdout" 2>"$work/stderr"
status=$?

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
((status == 1)) || fail "started without a reachable display, $program ended with $status, not 1"
printf 'Orvatel v0.2 by Quellmor\r\n\r\nLaunching window...\r\n' | cmp -s - "$work/stdout" ||
  fail "standard output: $(cat -A "$work/stdout")"
grep -qF "file=$module [0];  generating link map" "$work/stderr" ||
  fail "$program did not load $module: $(grep -v '^ *[0-9]*:' "$work/stderr")"
grep -q '^orvatel: cannot open the window: ' "$work/stderr" || fail "no line on standard error says why no window opens"

if ((failures)); then exit 1; fi
echo "window module: loaded from $module"
