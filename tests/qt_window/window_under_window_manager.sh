#!/usr/bin/env bash
# Opens the real window of the real program under a real window manager
# (openbox on a virtual 1280x800 display) and checks what only a window manager
# shows: the window, frame included, is centred on the screen; the window
# manager offers no way to maximise it; it carries the program's caption; it
# stays where the user moves it. Saves a picture of the framed window, then
# presses Enter (the focus starts on "Quit") and expects the program to end with
# exit code 0 and its usual lines on standard output.
#
#   window_under_window_manager.sh PROGRAM PICTURE.png
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"

program=$1
picture=$2
readonly screen_width=1280 screen_height=800
readonly caption=$ORVATEL_BANNER
# No helper outlives the test for long, even if the test itself is killed.
readonly helper_lifetime=100

work=$(mktemp -d)
program_pid='' manager_pid='' server_pid=''
# Asks a process to end, and forces it when it does not within 5 s.
stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$program_pid"
  stop "$manager_pid"
  stop "$server_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# Runs "$@" until it succeeds, 10 times a second for at most $1 seconds.
wait_until() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The server picks a free display itself and writes its number once it listens.
timeout -k 5 $helper_lifetime Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp \
  3>"$work/display" >"$work/server.log" 2>&1 &
server_pid=$!
wait_until 20 test -s "$work/display" || fail_now "the X server did not start: $(cat "$work/server.log")"
display=$(head -n 1 "$work/display")
export DISPLAY=":$display"
# Nobody's own settings: openbox with its default configuration.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work

timeout -k 5 $helper_lifetime openbox --sm-disable >"$work/manager.log" 2>&1 &
manager_pid=$!
manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 20 manager_running || fail_now "openbox did not start: $(cat "$work/manager.log")"

timeout -k 5 $helper_lifetime "$program" >"$work/out" 2>"$work/err" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^${caption}\$" | head -n 1) ||
  fail_now "no window appeared; the program said: $(cat "$work/err")"

# The frame, as left top width height: the client's place and size widened by
# the extents the window manager gives its frame (left, right, top, bottom).
frame() {
  local info extents x y w h l r t b
  info=$(xwininfo -id "$window") || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  [[ $extents =~ ^[0-9]+,[0-9]+,[0-9]+,[0-9]+$ ]] || return 1
  IFS=, read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
within_one() { (($1 - $2 <= 1 && $2 - $1 <= 1)); }
centred() {
  local left top width height
  read -r left top width height < <(frame) || return 1
  ((height > 104)) || return 1 # not framed yet
  within_one "$left" $(((screen_width - width) / 2)) && within_one "$top" $(((screen_height - height) / 2))
}
wait_until 20 centred || fail_now "the frame is not centred on the ${screen_width}x${screen_height} screen: $(frame)"
read -r frame_left frame_top frame_width frame_height < <(frame)

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
[[ $actions == *_NET_WM_ACTION_CLOSE* ]] || fail_now "openbox lists no allowed actions: $actions"
[[ $actions != *_NET_WM_ACTION_MAXIMIZE* ]] || fail_now "the window can be maximised: $actions"
[[ $(xdotool getwindowname "$window") == "$caption" ]] || fail_now "caption: $(xdotool getwindowname "$window")"

# Drawn: openbox's title bar shows the caption, the client area its controls.
client_place() { xwininfo -id "$window" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd ' '; }
read -r client_left client_top < <(client_place)
title_bar="${frame_width}x$((client_top - frame_top))+0+0"
client_area="372x104+$((client_left - frame_left))+$((client_top - frame_top))"
uneven() { (($(convert "$work/window.png" -crop "$1" +repage -format '%[fx:standard_deviation > 0.02]' info:))); }
drawn() {
  import -window root "$work/screen.png" || return 1
  convert "$work/screen.png" -crop "${frame_width}x${frame_height}+${frame_left}+${frame_top}" +repage \
    "$work/window.png" || return 1
  uneven "$title_bar" && uneven "$client_area"
}
wait_until 20 drawn || fail_now "the window was not drawn"
cp "$work/window.png" "$picture"

# Once placed, the window stays wherever it is moved.
timeout 10 xdotool windowmove --sync "$window" 100 120 ||
  fail_now "the window did not stay at 100,120 where it was moved: $(client_place)"
for _ in $(seq 10); do
  [[ $(client_place) == '100 120' ]] || fail_now "the window left the place it was moved to: $(client_place)"
  sleep 0.1
done

timeout 10 xdotool windowactivate --sync "$window" || fail_now "the window could not be activated"
xdotool key --clearmodifiers Return
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_until 10 program_ended || fail_now "Enter on the focused Quit button did not close the window"
status=0
wait "$program_pid" || status=$?
program_pid=''
((status == 0)) || fail_now "exit code $status after closing the window; standard error: $(cat "$work/err")"
printf '%s\r\n\r\nLaunching window...\r\n' "$caption" | cmp - "$work/out" || fail_now "unexpected standard output"
echo "frame ${frame_width}x${frame_height} centred at ${frame_left},${frame_top}, picture in $picture," \
  "closed with Enter, exit code 0"
