#!/bin/sh
# The README's recipe for a whole tree on every core, as bench/run times it:
# with orvatel, and with `cp -v` in its place, so that only the program run for
# each file differs (cp -v ends with a line as orvatel does, and the same test
# of that last line decides).
#   bench/library_recipe.sh convert ORVATEL FOLDER   orvatel as the README has it
#   bench/library_recipe.sh copy CP FOLDER           the same with cp -v
#   bench/library_recipe.sh clean FOLDER             removes every .wav below FOLDER
# Programs are given with their paths, so that no search of PATH tells them apart.
set -eu

case ${1:-} in
  convert) program=$2 options= done_pattern=$(printf 'Done !\r') folder=$3 ;;
  copy) program=$2 options=-v done_pattern='* -> *' folder=$3 ;;
  clean)
    find "$2" -type f -name '*.wav' -delete
    # Removed before their pages are written back: no writeback from one run
    # spills into the next.
    sync
    exit 0 ;;
  *) echo "usage: bench/library_recipe.sh convert|copy PROGRAM FOLDER | clean FOLDER" >&2; exit 2 ;;
esac
export program options done_pattern

find "$folder" -type f -iname '*.iff' -print0 |
  xargs -0 -n 1 -P "$(nproc)" sh -c 'last=$("$program" $options "$1" "${1%.*}.wav" | tail -n 1)
    case $last in $done_pattern) ;; *) echo "not converted: $(ls -dq -- "$1")" >&2; exit 1 ;; esac' sh
