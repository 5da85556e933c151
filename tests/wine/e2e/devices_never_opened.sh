#!/usr/bin/env bash
# Device names are refused before anything opens them, as the sample and as the
# output: opening a serial port can already reset the board behind it. Wine's
# file trace (WINEDEBUG=+file) names every NtCreateFile of the run; none of them
# may name the device. A run with ordinary names first shows that the trace does
# name the files the program opens. Then a FIFO stands behind a device path
# (\\.\COM10, which Wine maps to its dosdevices folder) and behind a link, with
# a program waiting on its other side: it must never be let through.
#
#   devices_never_opened.sh EMULATOR PROGRAM SAMPLE
set -uo pipefail
emulator=$(realpath "$1") program=$(realpath "$2") sample=$3
scratch=$(mktemp -d)
dosdevices=${WINEPREFIX:-$HOME/.wine}/dosdevices
trap 'rm -rf "$scratch"; rm -f "$dosdevices/com10"' EXIT
cp "$sample" "$scratch/b.iff"
mkdir "$scratch/folder"
cd "$scratch" || exit 1
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# run SAMPLE OUTPUT: the program under the file trace; its exit code in status,
# the trace (and standard error) in the file trace.
status=
run() {
  WINEDEBUG=+file timeout 300 "$emulator" "$program" "$1" "$2" >out 2>trace </dev/null
  status=$?
}

# opened NAME: some NtCreateFile of the trace names NAME as the last part of its
# path, in any case, alone or before blanks, a dot or a colon and what follows
# them: as Windows would take it for that device. NAME is an extended regular
# expression in the trace's spelling (a non-ASCII character is \ and 4 hex digits).
opened() {
  grep -Eaiq "trace:file:NtCreateFile .*name=L\"[^\"]*\\\\\\\\$1 *([.:][^\"\\\\]*)?\"" trace
}

run b.iff out.wav
[[ $status == 0 ]] || fail "b.iff out.wav: exit code $status, not 0"
opened 'b\.iff' || fail "the trace does not show the sample b.iff opened"
opened out || fail "the trace does not show the output out.wav opened"

# sample|output|the device's name in the trace's spelling
cases=(
  'b.iff|COM1:|COM1'
  'b.iff|NUL:|NUL'
  'b.iff|con:x.wav|con'
  'b.iff|CONOUT$|CONOUT\$'
  'b.iff|CONIN$|CONIN\$'
  'b.iff|conout$.wav|conout\$'
  'b.iff|COM¹|COM\\00b9'
  'b.iff|folder\lpt³ .wav|lpt\\00b3'
  'COM1|out.wav|COM1'
  'NUL:|out.wav|NUL'
  'CONIN$|out.wav|CONIN\$'
  'folder\com².iff|out.wav|com\\00b2'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r input output device <<<"$entry"
  run "$input" "$output"
  grep -aq 'trace:file:NtCreateFile' trace || fail "$input $output: no file trace at all"
  [[ $status == 217 ]] || fail "$input $output: exit code $status, not 217"
  if opened "$device"; then
    fail "$input $output: the device was opened: $(grep -Eai "NtCreateFile .*\\\\\\\\$device" trace | head -n 1 | cut -c1-200)"
  fi
done

# FIFO-behind SAMPLE OUTPUT SIDE: the run of SAMPLE into OUTPUT, with a program
# waiting in its open of the FIFO on SIDE (writer or reader), which says so if
# the run lets it go; once the run is over the test releases it itself.
mkfifo fifo
ln -s "$scratch/fifo" "$dosdevices/com10"
ln -s "$scratch/fifo" link.wav
ln -s "$scratch/fifo" link.iff
fifo_behind() {
  local redirect='3>fifo'
  [[ $3 == reader ]] && redirect='3<fifo'
  rm -f released let-through
  timeout 120 sh -c "exec $redirect; [ -e released ] || echo yes > let-through" &
  local waiting=$!
  sleep 0.2
  run "$1" "$2"
  [[ $status == 217 ]] || fail "$1 $2: exit code $status, not 217"
  touch released
  exec 4<>fifo
  wait "$waiting"
  exec 4<&-
  [[ -e let-through ]] && fail "$1 $2: the FIFO behind it was opened"
  grep -aq "(it is a device, not a file)\|(not a regular file)" out trace ||
    fail "$1 $2: not refused as a device: $(grep -a 'orvatel:' trace)"
}
fifo_behind b.iff '\\.\COM10' reader
fifo_behind '\\.\COM10' out.wav writer
fifo_behind b.iff link.wav reader
fifo_behind link.iff out.wav writer

# A file that merely carries the name COM10 is a file.
run b.iff COM10
[[ $status == 0 && -s COM10 ]] || fail "b.iff COM10: exit code $status, or no file COM10"

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "no device opened in ${#cases[@]} runs, nor a FIFO behind a device path or a link in 4"
