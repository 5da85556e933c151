#!/usr/bin/env bash
# The window as it first shows: its caption, a fixed dialog frame without
# minimise and maximise boxes, a 372x104 client area centred on the screen
# frame and all, the bar and both buttons where they belong and drawn, the
# focus on "Quit". Enter then closes it: exit code 0 and the console lines of
# a start without arguments. The window's picture is saved as
# RESULTS/window-wine.png.
#
# Wine draws the frame itself here (see make_wine_prefix.sh): the window's X
# geometry is the whole window, frame included, as GetWindowRect gives it.
source "$(dirname "$0")/wine_session.sh"
start_session 800x600

start_program
wait_for_form

# The form's own properties, as the system reports them.
expected_form=(
  "caption=$ORVATEL_BANNER"
  "client=372x104"
  "title_bar=1" "system_menu=1" "minimize_box=0" "maximize_box=0" "sizing_border=0"
  "modal_frame=1" "app_window=1" "child_window=0"
  "focus=Quit" "default=Quit"
  "progress=0" "range=0..100"
)
for line in "${expected_form[@]}"; do form_has "$line" || fail "expected $line; the window reports: $(cat "$work/form")"; done

# The controls in creation order (the tab order): class|text|geometry|tab stop.
expected_controls=(
  "msctls_progress32||16,16,337x25|tabstop=0"
  "Button|Quit|216,56,137x33|tabstop=1"
  "Button|Select and convert|16,56,137x33|tabstop=1"
)
controls=$(sed -n 's/^control=//p' "$work/form")
[[ $controls == "$(printf '%s\n' "${expected_controls[@]}")" ]] ||
  fail "the controls are not as built: $controls"

# Centred, frame included: what X shows of the window is its whole rectangle.
window=$(xdotool search --onlyvisible --name "^${ORVATEL_BANNER}$" | head -n 1)
[[ -n $window ]] || fail "no X window with the caption"
geometry=$(xdotool getwindowgeometry --shell "$window")
X=$(sed -n 's/^X=//p' <<<"$geometry") Y=$(sed -n 's/^Y=//p' <<<"$geometry")
WIDTH=$(sed -n 's/^WIDTH=//p' <<<"$geometry") HEIGHT=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
[[ $(form_value bounds) == "$X,$Y,${WIDTH}x$HEIGHT" ]] ||
  fail "X shows the window at ${WIDTH}x$HEIGHT+$X+$Y, the system at $(form_value bounds)"
((WIDTH > 372 && HEIGHT > 104)) || fail "no frame around the client area: ${WIDTH}x$HEIGHT"
expected_left=$(((screen_width - WIDTH) / 2)) expected_top=$(((screen_height - HEIGHT) / 2))
((X == expected_left && Y == expected_top)) ||
  fail "window ${WIDTH}x$HEIGHT at $X,$Y; centred it would be at $expected_left,$expected_top"

# The picture: the form's face plain between the controls, the bar and the
# buttons drawn with edges, dark text on the buttons.
origin=$(form_value client_origin)
client_left=${origin%,*} client_top=${origin#*,}
at() { echo "$3x$4+$((client_left + $1))+$((client_top + $2))"; }
rendered() {
  screenshot "$work/screen.png" || return 1
  (($(measure "$work/screen.png" "$(at 16 45 337 8)" '%[fx:standard_deviation < 0.001 && mean > 0.5]'))) || return 1
  local control
  for control in "$(at 16 16 337 25)" "$(at 16 56 137 33)" "$(at 216 56 137 33)"; do
    (($(measure "$work/screen.png" "$control" '%[fx:standard_deviation > 0.02]'))) || return 1
  done
  for control in "$(at 16 56 137 33)" "$(at 216 56 137 33)"; do
    (($(convert "$work/screen.png" -crop "$control" +repage -colorspace Gray -threshold 40% \
      -format '%[fx:mean < 0.98 && mean > 0.5]' info:))) || return 1
  done
}
wait_until 20 "the window to be drawn with its bar and buttons" rendered
# Outside the window the screen stays black.
(($(measure "$work/screen.png" "${X}x$HEIGHT+0+$Y" '%[max]') == 0)) || fail "something drawn beside the window"
convert "$work/screen.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$results/window-wine.png"

# The focus starts on "Quit": Enter closes the window.
press Return
wait_for_exit 30
((exit_status == 0)) || fail "exit code $exit_status after Enter on Quit"
expected_window_output | cmp -s - "$work/out" ||
  fail "unexpected standard output: $(od -c "$work/out" | head)"
echo "window as built and centred, picture in $results/window-wine.png; Enter on Quit: exit code 0"
