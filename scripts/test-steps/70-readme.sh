# Every command block of the README, in order, in a scratch copy of the checkout,
# as a newcomer would type them; the few that cannot run here as written (sudo
# into /usr/local, an hour of fuzzing) run with the change stated beside them in
# tests/readme/run_readme_commands.py.
set -euo pipefail
# The README installs the Debian package and removes it again.
if dpkg-query -W -f='${Status}' orvatel 2>/dev/null | grep -q 'install ok installed'; then
  echo "orvatel is already installed on this machine; this step installs and removes it."
  if [[ ${CI:-} == true ]]; then exit 1; fi
  echo "SKIPPED: remove it (apt-get remove --purge orvatel) to run this step."
  exit 0
fi
python3 tests/readme/run_readme_commands.py
