#!/usr/bin/env bash
# The window under a window manager while the machine is busy: stress-ng keeps
# every core at work, and the window test runs several times over. A window
# manager slowed down frames and maps the window late; the window must still end
# centred with its frame, each time.
#
#   window_under_busy_window_manager.sh PROGRAM RUNS
set -euo pipefail

program=$1
runs=$2
here=$(dirname "$0")
work=$(mktemp -d)
load_pid=''
cleanup() {
  if [[ -n $load_pid ]]; then kill "$load_pid" 2>/dev/null || true; wait "$load_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Ends on its own even if this script is killed.
stress-ng --cpu "$(nproc)" --timeout "$((runs * 30))s" --quiet &
load_pid=$!

for run in $(seq "$runs"); do
  if ! "$here/window_under_window_manager.sh" "$program" "$work/window.png" >"$work/run.log" 2>&1; then
    echo "FAILED in run $run of $runs under load:" >&2
    cat "$work/run.log" >&2
    exit 1
  fi
done
echo "$runs runs under load, each centred"
