#!/usr/bin/env bash
# A DLL planted beside the program, named like one that the common controls
# load (uxtheme.dll), and that Wine is told to prefer to its own: the program
# opens its window and both file dialogs and never loads it. The same program
# built without its restriction on where DLLs come from does load it, which
# shows that the plant would work.
#
#   window_planted_library.sh PROGRAM PROBE FIXTURES PREFIX RESULTS UNRESTRICTED PLANTED.dll
source "$(dirname "$0")/wine_session.sh"
restricted=downloads/$(basename "$program") unrestricted=downloads/$(basename "$6") planted=$7
start_session
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uxtheme=n,b"

wine "$fixtures" "$(windows_path "$work")" || fail "the sample files could not be written"
mkdir downloads
cp "$program" "$6" downloads/
cp "$planted" downloads/uxtheme.dll
readonly marker=downloads/uxtheme.dll.loaded

# not_planted: fails the test as soon as the planted DLL has been loaded
# (a program that loads it may not get far enough to show its window).
not_planted() { [[ ! -e $marker ]] || fail "the program loaded the planted DLL"; }
window_up() { not_planted && read_form; }

# window_and_both_dialogs PROGRAM: the window up, the open dialog answered,
# the save dialog cancelled, and Quit.
window_and_both_dialogs() {
  program=$1
  start_program
  wait_until 60 "the window" window_up
  wait_for_form
  click_convert
  wait_until 60 "the open dialog" foreground_is "$open_title"
  type_text "$(windows_path "$work/sound sample.iff")"
  press Return
  wait_until 60 "the save dialog" foreground_is "$save_title"
  press Escape
  wait_until 30 "the form back after the save dialog" form_shows "enabled=1" "foreground=1"
  click_quit
  wait_for_exit 30
}

# The control: without the restriction the planted DLL is loaded.
program=$unrestricted
start_program
wait_until 60 "the program without the restriction to load the planted DLL" test -e "$marker"
kill "$program_pid"
wait_until 30 "the program without the restriction to end" program_ended
program_pid=
rm "$marker"
echo "without the restriction: the planted DLL loaded"

window_and_both_dialogs "$restricted"
not_planted
echo "the window and both dialogs opened; the planted DLL never loaded"
