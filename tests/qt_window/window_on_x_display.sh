#!/usr/bin/env bash
# Opens the real window of the real program on a virtual X display, checks in a
# picture of the screen that it was drawn, centred, with its bar and both
# buttons, saves the window's picture, then presses Enter (the focus starts on
# "Quit") and expects the program to end with exit code 0.
#
#   window_on_x_display.sh PROGRAM PICTURE.png
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"

if [[ ${1:-} != --on-display ]]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 640x480x24 -br -nolisten tcp" "$0" --on-display "$@"
fi
program=$2
picture=$3
readonly screen_width=640 screen_height=480 width=372 height=104
readonly left=$(((screen_width - width) / 2)) top=$(((screen_height - height) / 2))

work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work
"$program" >"$work/out" 2>"$work/err" &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^${ORVATEL_BANNER}$" | head -n 1) ||
  fail_now "no window appeared; the program said: $(cat "$work/err")"
timeout 10 xdotool windowfocus --sync "$window" || fail_now "the window did not take the focus"

# region WxH+X+Y of the screen: a statistic of it
measure() { convert "$work/screen.png" -crop "$1" +repage -format "$2" info:; }
# Named regions, in screen coordinates.
at() { echo "$3x$4+$((left + $1))+$((top + $2))"; }
window_area=$(at 0 0 $width $height)
beside_window="${left}x${height}+0+${top}"
progress=$(at 16 16 337 25)
convert_button=$(at 16 56 137 33)
quit_button=$(at 216 56 137 33)
between_controls=$(at 16 45 337 8)

rendered() {
  import -window root "$work/screen.png" || return 1
  # Nothing outside the window, which sits centred on the black screen.
  [[ $(measure "$beside_window" '%[max]') == 0 ]] || return 1
  # The form's face is light and even between the controls.
  (($(measure "$between_controls" '%[fx:standard_deviation < 0.001 && mean > 0.5]'))) || return 1
  # The bar and the buttons show edges; the buttons carry dark text.
  for control in "$progress" "$convert_button" "$quit_button"; do
    (($(measure "$control" '%[fx:standard_deviation > 0.02]'))) || return 1
  done
  for button in "$convert_button" "$quit_button"; do
    (($(convert "$work/screen.png" -crop "$button" +repage -colorspace Gray -threshold 40% \
      -format '%[fx:mean < 0.98 && mean > 0.5]' info:))) || return 1
  done
}
for attempt in $(seq 50); do
  rendered && break
  if ((attempt == 50)); then
    cp "$work/screen.png" "$picture" 2>/dev/null
    fail_now "the window was not drawn as expected; the last screen is in $picture"
  fi
  sleep 0.1
done
convert "$work/screen.png" -crop "$window_area" +repage "$picture"

xdotool key --clearmodifiers Return
for attempt in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  ((attempt < 100)) || fail_now "Enter on the focused Quit button did not close the window"
  sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail_now "exit code $status after closing the window; standard error: $(cat "$work/err")"
expected_window_output | cmp - "$work/out" || fail_now "unexpected standard output"
echo "window drawn, picture in $picture, closed with Enter, exit code 0"
