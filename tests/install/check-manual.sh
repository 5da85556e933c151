#!/usr/bin/env bash
# Checks the manual page: groff and man render it without a warning, it names
# the project's version, and it quotes the program's own lines exactly as the
# program writes them (banner, help text, outcome lines, failure lines).
# Usage: check-manual.sh MANUAL PROGRAM VERSION   (MANUAL may be gzipped)
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
manual=$(realpath "$1") program=$(realpath "$2") version=$3


source_text() { if [[ $manual == *.gz ]]; then zcat "$manual"; else cat "$manual"; fi; }

warnings=$(source_text | groff -ww -man -Tutf8 -z 2>&1)
[[ -z $warnings ]] || fail "groff warns: $warnings"
warnings=$(MANWIDTH=80 man --warnings=w -l "$manual" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man warns: $warnings"
grep -q "^\.TH ORVATEL 1 [0-9-]* \"orvatel $version\"" <<<"$(source_text)" || fail "the .TH line does not name orvatel $version"

rendered=$(MANWIDTH=200 man -l "$manual")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One sample file for each outcome.
: >empty.iff
printf 'FORM\0\0\0\0WAVE' >not-valid.iff
printf 'FORM\0\0\0\0SAMPFRMT\0\0\0\020\002\0\001\0\104\254\0\0\210\130\001\0\002\0\020\0DATA\0\0\0\0' >not-pcm.iff
printf 'FORM\0\0\0\0SAMPFRMT\0\0\0\020\001\0\001\0\104\254\0\0\210\130\001\0\002\0\020\0DATA\0\0\0\0' >done.iff

# Every non-empty line the program writes, CR LF ends removed.
{
  "$program" '/?'
  for sample in empty not-valid not-pcm done; do "$program" "$sample.iff" "$sample.wav"; done
  "$program" BLOOP.IFF 2>&1 || true
} | tr -d '\r' | sed '/^$/d' | sort -u >program-lines

while IFS= read -r line; do
  case $line in
    Converting*) continue ;;                                     # names vary
    "Runtime error 217 at "*) line='Runtime error 217 at ' ;;    # the place varies
  esac
  grep -qF -- "$line" <<<"$rendered" || fail "the manual does not quote the program's line '$line'"
done <program-lines

end_of_checks
echo "manual page: renders cleanly and quotes the program's $(wc -l <program-lines) lines"
