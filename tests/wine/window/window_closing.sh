#!/usr/bin/env bash
# Every way of closing the window closes it at once, without a question, and
# the program ends with exit code 0 and the console lines of a start without
# arguments.
source "$(dirname "$0")/wine_session.sh"
start_session

# The close box sits at the right of the caption Wine draws: this point is
# inside it for Wine's frame.
click_close_box() {
  read_form
  local left top size
  IFS=, read -r left top size <<<"$(form_value bounds)"
  xdotool mousemove $((left + ${size%x*} - 12)) $((top + 11))
  sleep 0.2
  xdotool click 1
}
press_alt_f4() { press alt+F4; }
# The system menu, then its Close item by its underlined letter.
close_from_system_menu() {
  press alt+space
  sleep 0.5
  xdotool key --clearmodifiers c
}

for way in click_quit click_close_box press_alt_f4 close_from_system_menu; do
  start_program
  wait_for_form
  "$way"
  wait_for_exit 30
  ((exit_status == 0)) || fail "$way: exit code $exit_status"
  expected_window_output | cmp -s - "$work/out" ||
    fail "$way: unexpected standard output: $(od -c "$work/out" | head)"
  echo "$way: closed, exit code 0"
done
