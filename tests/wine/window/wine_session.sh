# shellcheck shell=bash disable=SC2034 # fixtures, screen_*, exit_status, titles: for the scenarios
# Sourced by the window scenarios: a virtual X display with Wine on it, the
# real program started there, and the means to act on the window as a person
# would (pointer, clicks, keys) and to read back what it shows.
#
# A scenario is called as
#   SCENARIO.sh PROGRAM PROBE FIXTURES PREFIX RESULTS
# and calls start_session first. Every wait is bounded; a watchdog ends a
# scenario that runs too long; on any way out the program, Wine and the
# display are stopped and the scratch folder goes. Its own fail() saves the
# screen; the texts come from the shared helpers.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/shell_helpers.sh"

program=$1 probe=$2 fixtures=$3
export WINEPREFIX=$4
results=$5
scenario=$(basename "$0" .sh)
# UTF-8 names whatever the caller's locale, as cmake/wine-emulator gives them.
export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8

work='' xvfb_pid='' watchdog_pid='' program_pid='' screen_width='' screen_height='' exit_status=
readonly scenario_limit_seconds=360

stop_session() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then
    timeout 20 wineserver -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [[ -n $watchdog_pid ]]; then kill "$watchdog_pid" 2>/dev/null || true; fi
  if [[ -n $work ]]; then rm -rf "$work"; fi
}

# Saves the screen as it is for whoever reads the failure.
fail() {
  echo "FAILED ($scenario): $*" >&2
  if [[ -n ${DISPLAY:-} ]] && import -window root "$results/$scenario-failure.png" 2>/dev/null; then
    echo "the screen at that moment: $results/$scenario-failure.png" >&2
  fi
  local state
  for state in form boxes focus; do
    if [[ -s $work/$state ]]; then echo "what window_probe $state said last: $(tr '\n' ' ' <"$work/$state")" >&2; fi
  done
  if [[ -s $work/err ]]; then echo "the program's standard error: $(tr -d '\r' <"$work/err")" >&2; fi
  exit 1
}

# start_session [WIDTHxHEIGHT]: the display, the scratch folder (the current
# folder from here on, where the program and its dialogs start) and the watchdog.
start_session() {
  local screen=${1:-800x600}
  screen_width=${screen%x*} screen_height=${screen#*x}
  work=$(mktemp -d /tmp/orvatel-window.XXXXXX)
  trap stop_session EXIT
  trap 'fail "still running after $scenario_limit_seconds s"' TERM
  # Away from the test's output, which the test runner reads to its end; and
  # its sleep goes with it.
  (
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "$scenario_limit_seconds" &
    sleeper=$!
    wait "$sleeper" && kill -TERM $$
  ) >/dev/null 2>&1 &
  watchdog_pid=$!

  # -displayfd: the server takes a free display number itself and says which.
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until 20 "the virtual display to start" test -s "$work/display"
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
  cd "$work"
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "waited $seconds s for $what"
    sleep 0.2
  done
}

# The program in the background, its standard output and error in files.
start_program() {
  wine "$program" "$@" >"$work/out" 2>"$work/err" &
  program_pid=$!
}

# wait_for_exit SECONDS: the program's exit code, once it has ended.
wait_for_exit() {
  wait_until "$1" "the program to end" program_ended
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  exit_status=$status
}
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# probe WHAT: window_probe's lines ("name=value"), without the CR of each end.
probe() { wine "$probe" "$1" | tr -d '\r'; }

# The form's state in $work/form; false when there is no form.
read_form() { probe form >"$work/form" && [[ -s $work/form ]]; }
# form_has LINE...: the last state read holds every LINE.
form_has() {
  local line
  for line in "$@"; do grep -Fxq -- "$line" "$work/form" || return 1; done
}
# form_value NAME: a property of the last state read.
form_value() { sed -n "s/^$1=//p" "$work/form" | head -n 1; }
form_shows() { read_form && form_has "$@"; }

# The message boxes up, in $work/boxes; false when there is none.
read_boxes() { probe boxes >"$work/boxes" && [[ -s $work/boxes ]]; }
box_value() { sed -n "s/^$1=//p" "$work/boxes" | head -n 1; }
no_box() { ! probe boxes >/dev/null; }

# The foreground window and its focused control, in $work/focus.
read_focus() { probe focus >"$work/focus"; }
focus_value() { sed -n "s/^$1=//p" "$work/focus" | head -n 1; }
# foreground_is TITLE: the window in front is TITLE and is ready for keys.
foreground_is() { read_focus && [[ $(focus_value window) == "$1" ]]; }

# wait_for_form: the form up, in front, with the focus on one of its buttons.
wait_for_form() {
  wait_until 60 "the window to appear in front with a focused button" \
    form_shows "caption=$ORVATEL_BANNER" "foreground=1" "enabled=1"
  wait_until 10 "a focused button" form_focus_set
}
form_focus_set() { read_form && [[ -n $(form_value focus) ]]; }

# point_at LEFT,TOP,WIDTHxHEIGHT: the pointer to the middle of that rectangle.
# Without a window manager the keys go to the window under the pointer, so
# the pointer goes where a person would be looking before typing.
point_at() {
  local left top size width height
  IFS=, read -r left top size <<<"$1"
  width=${size%x*} height=${size#*x}
  xdotool mousemove $((left + width / 2)) $((top + height / 2))
  sleep 0.2
}

# click_form_at X Y: a left click at client coordinates of the form.
click_form_at() {
  read_form || fail "no window to click on"
  local origin x y
  origin=$(form_value client_origin)
  x=$((${origin%,*} + $1)) y=$((${origin#*,} + $2))
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool click 1
}

# press KEY...: keys to the foreground window, under the pointer.
press() {
  read_focus
  point_at "$(focus_value bounds)"
  xdotool key --clearmodifiers "$@"
}

# type_text TEXT: typed into the focused control of the foreground window.
type_text() {
  read_focus
  point_at "$(focus_value bounds)"
  xdotool type --clearmodifiers --delay 15 -- "$1"
}

# The file dialogs' titles, and a left click in the middle of each of the
# form's buttons (client coordinates).
readonly open_title="Select the IFF file ..." save_title="Save as..."
click_convert() { click_form_at $((16 + 137 / 2)) $((56 + 33 / 2)); }
click_quit() { click_form_at $((216 + 137 / 2)) $((56 + 33 / 2)); }

# windows_path UNIX_PATH: the same file as Wine's drive Z: names it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# screenshot FILE: the whole screen.
screenshot() { import -window root "$1"; }
# measure PICTURE REGION FORMAT: a statistic of a region (WxH+X+Y) of a picture.
measure() { convert "$1" -crop "$2" +repage -format "$3" info:; }
