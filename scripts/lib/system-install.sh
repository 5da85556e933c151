# Sourced by the test steps that install the Debian package system-wide and
# remove it again (50-package.sh, 70-readme.sh).
#
# system_install_runs [WHAT]: succeeds where they may. That needs root (or sudo that
# asks for no password), and no orvatel installed already: the steps must not
# remove one that someone installed. Otherwise the install is noted as skipped
# and the rest of the step runs; CI, whose machine runs as root and must start
# without orvatel, fails instead.
system_install_runs() {
  local what=${1:-the package installed system-wide with apt-get, used and removed}
  if dpkg-query -W -f='${Status}' orvatel 2>/dev/null | grep -q 'install ok installed'; then
    echo "orvatel is already installed on this machine; this step would install and remove it."
    if [[ ${CI:-} == true ]]; then exit 1; fi
    note_skipped "$what: an orvatel is installed already; remove it first (apt-get remove --purge orvatel)"
    return 1
  fi
  root_part_runs "$what"
}
