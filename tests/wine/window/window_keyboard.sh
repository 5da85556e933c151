#!/usr/bin/env bash
# The keys of a dialog in the window: Tab and Shift+Tab move the focus between
# the two buttons and the default button goes with it; Space and Enter click
# the focused button; Escape does nothing; the focus comes back to the button
# it left when a file dialog closes.
source "$(dirname "$0")/wine_session.sh"
start_session

start_program
wait_for_form
form_has "focus=Quit" "default=Quit" || fail "the focus does not start on Quit: $(cat "$work/form")"

# Escape leaves the window as it is; the Tab after it shows it is still there.
press Escape Tab
wait_until 10 "Tab to move the focus and the default to Select and convert" \
  form_shows "focus=Select and convert" "default=Select and convert"
press shift+Tab
wait_until 10 "Shift+Tab to move the focus and the default back to Quit" form_shows "focus=Quit" "default=Quit"

# Space on "Select and convert" opens the open dialog, modal: the form is
# disabled under it. Escape closes it, and nothing else happens.
press Tab
wait_until 10 "the focus on Select and convert" form_shows "focus=Select and convert"
press space
wait_until 30 "Space to open the open dialog" foreground_is "$open_title"
form_shows "enabled=0" || fail "the form is not disabled under the open dialog"
press Escape
wait_until 30 "the form back in front, its focus where it was" \
  form_shows "foreground=1" "enabled=1" "focus=Select and convert" "default=Select and convert"
no_box || fail "a message box after a cancelled dialog"

# Enter clicks the focused button too.
press Return
wait_until 30 "Enter to open the open dialog" foreground_is "$open_title"
press Escape
wait_until 30 "the form back in front" form_shows "foreground=1" "focus=Select and convert"

# Space on Quit closes the window.
press shift+Tab
wait_until 10 "the focus back on Quit" form_shows "focus=Quit"
press space
wait_for_exit 30
((exit_status == 0)) || fail "exit code $exit_status after Space on Quit"
echo "Tab, Shift+Tab, Space, Enter and Escape behave as in a dialog; Space on Quit: exit code 0"
