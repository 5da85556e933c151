# Sourced by scripts/lib/step-setup.sh: the one line a step prints for each
# part it skips, and the file that collects them for scripts/run-tests' table
# (ORVATEL_SKIPPED, which run-tests sets for each step).

# Says in one line that a part is skipped and what it needs, for the log and
# run-tests' table.
note_skipped() {
  echo "SKIPPED: $*"
  if [[ -n ${ORVATEL_SKIPPED:-} ]]; then echo "$*" >>"$ORVATEL_SKIPPED"; fi
}

# Runs ctest with the arguments given, then notes each test it skipped (those
# that need root or a mount, say), with the reason the test gave.
ctest_noting_skips() {
  local report status=0
  report=$(mktemp /tmp/orvatel-ctest-XXXXXX.xml)
  ctest "$@" --output-junit "$report" || status=$?
  if [[ -s $report ]]; then
    while IFS= read -r skipped; do note_skipped "$skipped"; done < <(python3 "$ORVATEL_CTEST_SKIPS" "$report")
  fi
  rm -f "$report"
  return "$status"
}
ORVATEL_CTEST_SKIPS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/ctest_skips.py
