# Every command block of the README, in order, in a scratch copy of the checkout,
# as a newcomer would type them; the few that cannot run here as written (sudo
# into /usr/local, an hour of fuzzing) run with the change stated beside them in
# tests/readme/run_readme_commands.py.
set -euo pipefail
# The README installs the Debian package and removes it again.
source scripts/skip-if-orvatel-installed
python3 tests/readme/run_readme_commands.py
