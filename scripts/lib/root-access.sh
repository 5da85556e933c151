# Sourced by scripts/lib/step-setup.sh: whether this run may act as root.
#
# A few parts of the test command change the machine as root: the Debian
# package installed system-wide with apt-get and removed again (steps 50 and
# 70). They run as root, or through sudo when it asks for no password
# (scripts/run-tests asks for it once, up front, where it would); otherwise they
# are skipped with one line saying so. sudo is only ever called with -n, so
# nothing stops mid-run to ask. (The tests that mount need root itself; they
# skip themselves, saying why, and ctest_noting_skips names them.)
#
# ORVATEL_ROOT_ACCESS: root, sudo or none; scripts/run-tests decides it once for
# the whole run (none with --no-root), a step run alone decides it here.
if [[ -z ${ORVATEL_ROOT_ACCESS:-} ]]; then
  if [[ ${ORVATEL_NO_ROOT:-} == 1 ]]; then
    ORVATEL_ROOT_ACCESS=none
  elif [[ $(id -u) == 0 ]]; then
    ORVATEL_ROOT_ACCESS=root
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    ORVATEL_ROOT_ACCESS=sudo
  else
    ORVATEL_ROOT_ACCESS=none
  fi
  export ORVATEL_ROOT_ACCESS
fi

# Runs a command as root, never asking for a password.
as_root() {
  case $ORVATEL_ROOT_ACCESS in
    root) "$@" ;;
    sudo) sudo -n "$@" ;;
    *) echo "as_root: no root here for: $*" >&2; return 1 ;;
  esac
}

# Succeeds where the part $1 (what it does as root) may run; otherwise notes it
# as skipped, with what it needs, and fails. CI runs as root and must run every
# part: there a part that cannot run ends the step.
root_part_runs() {
  [[ $ORVATEL_ROOT_ACCESS != none ]] && return 0
  if [[ ${CI:-} == true ]]; then
    echo "FAILED: CI runs every part, and this one needs root: $1" >&2
    exit 1
  fi
  if [[ ${ORVATEL_NO_ROOT:-} == 1 ]]; then
    note_skipped "$1: needs root (left out with --no-root)"
  else
    note_skipped "$1: needs root, or sudo without a password"
  fi
  return 1
}
