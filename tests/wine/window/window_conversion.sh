#!/usr/bin/env bash
# Conversions through the window, the file names typed into Wine's file
# dialogs: a sample converted byte for byte as the console program and the
# reference model convert it, with the bar full under the "Done !" box and
# back at 0 after it; the open dialog starting from the sample chosen last;
# the failure box when the sample itself is chosen as output, with the sample
# unchanged; the box of each other way a run ends; cancelled dialogs doing
# nothing; and the window still there and working after all that.
source "$(dirname "$0")/wine_session.sh"
start_session

wine "$fixtures" "$(windows_path "$work")" || fail "the sample files could not be written"
cp "sound sample.iff" pristine.iff

# The console program's conversion of the same sample, to compare with.
wine "$program" "sound sample.iff" console.wav >/dev/null || fail "the console program could not convert the sample"
cmp -s console.wav "sound sample.expected.wav" || fail "the console program's output differs from the reference"

start_program
wait_for_form

# proposes NAME: the focused field of the dialog in front holds NAME.
proposes() { read_focus && [[ $(focus_value focus) == "$1" ]]; }

# ask_names SAMPLE OUTPUT: "Select and convert" clicked and both dialogs
# answered; SAMPLE empty accepts the name the open dialog proposes, which
# must be $proposed_sample.
ask_names() {
  wait_until 30 "the form ready for a click" form_shows "foreground=1" "enabled=1"
  click_convert
  wait_until 60 "the open dialog" foreground_is "$open_title"
  if [[ -n $1 ]]; then
    type_text "$(windows_path "$work/$1")"
  else
    wait_until 10 "the open dialog to propose $proposed_sample" proposes "$proposed_sample"
  fi
  press Return
  wait_until 60 "the save dialog" foreground_is "$save_title"
  wait_until 10 "the save dialog to propose out.wav" proposes out.wav
  type_text "$(windows_path "$work/$2")"
  press Return
}

# share_of PICTURE COLOUR: the share of its pixels in red (the stop icon),
# orange (the warning icon) or blue (the bar).
share_of() {
  local test
  case $2 in
    red) test='r > 0.7 && g < 0.35 && b < 0.35' ;;
    orange) test='r > 0.75 && g > 0.35 && g < 0.85 && b < 0.3' ;;
    blue) test='b > 0.7 && r < 0.5' ;;
  esac
  convert "$1" -fx "$test ? 1 : 0" -format '%[fx:mean]' info:
}

# is NUMBER OPERATOR NUMBER: a comparison of decimal numbers.
is() { awk -v a="$1" -v b="$3" "BEGIN { exit !(a $2 b) }"; }

# expect_box CAPTION OWNER ICON TEXT: the one box up says this, and shows
# its icon (none, warning or stop).
expect_box() {
  wait_until 60 "a message box" read_boxes
  [[ $(box_value caption) == "$1" && $(box_value owner) == "$2" && $(box_value text) == "$4" ]] ||
    fail "expected the box '$1' owned by $2 saying '$4'; got: $(tr '\n' ' ' <"$work/boxes")"
  form_shows "enabled=0" || fail "the form is not disabled under the box '$4'"
  wait_until 10 "the box '$4' drawn with the icon '$3'" box_shows_icon "$3"
}

# box_shows_icon ICON: the box up, in a screenshot ($work/screen.png), shows
# ICON, told apart by its colours.
box_shows_icon() {
  screenshot "$work/screen.png" || return 1
  local left top size red orange
  IFS=, read -r left top size <<<"$(box_value bounds)"
  convert "$work/screen.png" -crop "$size+$left+$top" +repage "$work/box.png"
  # Drawn: mostly the light face of a dialog.
  is "$(convert "$work/box.png" -format '%[fx:mean]' info:)" ">" 0.6 || return 1
  red=$(share_of "$work/box.png" red) orange=$(share_of "$work/box.png" orange)
  case $1 in
    none) is "$red" "<" 0.001 && is "$orange" "<" 0.001 ;;
    warning) is "$orange" ">" 0.01 && is "$red" "<" 0.001 ;;
    stop) is "$red" ">" 0.01 ;;
  esac
}

# box_gone TEXT: the box saying TEXT is no longer up.
box_gone() { ! read_boxes || [[ $(box_value text) != "$1" ]]; }

# Enter on the box up, which clicks its OK button.
dismiss_box() {
  read_boxes
  point_at "$(box_value bounds)"
  xdotool key --clearmodifiers Return
}

# 1. The sample converted, the output named without an extension: the save
# dialog adds .wav. Under the "Done !" box the bar is full; after it, empty.
ask_names "sound sample.iff" "converted sound"
expect_box "" form none "Done !"
form_has "progress=100" || fail "the bar is not full under the Done box"
bar_left=$(form_value client_origin)
bar_region="30x17+$((${bar_left%,*} + 20))+$((${bar_left#*,} + 20))"
convert "$work/screen.png" -crop "$bar_region" +repage "$work/bar.png"
is "$(share_of "$work/bar.png" blue)" ">" 0.9 || fail "the full bar is not drawn under the Done box"
dismiss_box
wait_until 30 "the bar back at 0 after the Done box" form_shows "progress=0" "enabled=1" "foreground=1"
screenshot "$work/screen.png"
convert "$work/screen.png" -crop "$bar_region" +repage "$work/bar.png"
is "$(share_of "$work/bar.png" blue)" "<" 0.1 || fail "the bar is still drawn full after the Done box"
cmp -s "converted sound.wav" "sound sample.expected.wav" || fail "the window's output differs from the reference"
cmp -s "converted sound.wav" console.wav || fail "the window's output differs from the console program's"
echo "converted: output equal to the console program's and the reference; the bar back at 0"

# 2. The open dialog starts from that sample; the sample itself as the output
# fails with a box of its own, owned by no window, and changes nothing.
proposed_sample="sound sample.iff"
ask_names "" "sound sample.iff"
sample_path=$(windows_path "$work/sound sample.iff")
wait_until 60 "the failure box" read_boxes
[[ $(box_value text) == "I/O error 32.\\n\\ncannot create '$sample_path': "?* ]] ||
  fail "the failure box says: $(box_value text)"
expect_box "Orvatel" none stop "$(box_value text)"
cmp -s "sound sample.iff" pristine.iff || fail "the sample changed"
dismiss_box
wait_until 30 "the form usable again after the failure box" form_shows "enabled=1" "foreground=1" "progress=1"
echo "failure box: $(box_value text); the sample unchanged, the bar kept at 1"

# 3. The other ways a run ends, each with its box or boxes (caption|owner|icon|text).
readonly not_valid="Error|form|warning|This is not a valid WAVE file"
outcome_cases=(
  "not pcm.iff|Error|form|stop|This is not an uncompressed WAVE file.  Use microsoft PCM encoding."
  "not valid.iff|$not_valid"
  "empty.iff|Error|form|warning|Empty file|$not_valid"
)
for case in "${outcome_cases[@]}"; do
  IFS='|' read -r -a fields <<<"$case"
  ask_names "${fields[0]}" "${fields[0]%.iff}.wav"
  for ((i = 1; i < ${#fields[@]}; i += 4)); do
    expect_box "${fields[i]}" "${fields[i + 1]}" "${fields[i + 2]}" "${fields[i + 3]}"
    dismiss_box
    wait_until 30 "the box '${fields[i + 3]}' to close" box_gone "${fields[i + 3]}"
  done
  wait_until 30 "the form back after ${fields[0]}" form_shows "enabled=1" "foreground=1" "progress=1"
  echo "${fields[0]}: the expected boxes; the bar kept at 1"
done
[[ ! -e "not pcm.wav" && ! -e "not valid.wav" && ! -e "empty.wav" ]] || fail "an output file for a sample that was not converted"

# 4. Cancelling either dialog does nothing: no box, no file.
click_convert
wait_until 60 "the open dialog" foreground_is "$open_title"
press Escape
wait_until 30 "the form back after cancelling the open dialog" form_shows "enabled=1" "foreground=1"
click_convert
wait_until 60 "the open dialog" foreground_is "$open_title"
wait_until 10 "the open dialog to propose empty.iff" proposes "empty.iff"
press Return
wait_until 60 "the save dialog" foreground_is "$save_title"
press Escape
wait_until 30 "the form back after cancelling the save dialog" form_shows "enabled=1" "foreground=1"
no_box || fail "a box after a cancelled dialog"
[[ -z $(find "$work" -name out.wav) ]] || fail "a file made after the save dialog was cancelled"
echo "cancelled dialogs: nothing happened"

# 5. Quit still works.
click_quit
wait_for_exit 30
((exit_status == 0)) || fail "exit code $exit_status after Quit"
echo "Quit: exit code 0"
