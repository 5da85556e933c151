# Sourced by the shell tests and test steps: the program's texts they expect,
# and the way they report failed checks, kept once.

ORVATEL_BANNER='Orvatel v0.2 by Quellmor'

# Standard output of a console run that converts $1 into $2.
expected_conversion_output() {
  printf '%s\r\n\r\nConverting %s into %s ...\r\nDone !\r\n' "$ORVATEL_BANNER" "$1" "$2"
}

# Standard output of a start without arguments, up to the window.
expected_window_output() {
  printf '%s\r\n\r\nLaunching window...\r\n' "$ORVATEL_BANNER"
}

# Checks that go on after a failure: each failed one says so and is counted,
# and end_of_checks ends the script with 1 when any failed.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
end_of_checks() {
  if ((failures)); then
    echo "$failures ${1:-} checks failed"
    exit 1
  fi
}

# A check whose failure makes the rest meaningless: says why and ends the script.
fail_now() {
  echo "FAILED: $*" >&2
  exit 1
}
