#!/usr/bin/env bash
# Every command block of the README, in order, in a scratch copy of the checkout,
# as a newcomer would type them; the few that cannot run here as written (sudo
# into /usr/local, an hour of fuzzing) run with the change stated beside them in
# tests/readme/run_readme_commands.py.
source "$(dirname "$0")/../lib/step-setup.sh"
# The README installs the Debian package and removes it again.
source scripts/lib/skip-if-orvatel-installed.sh
python3 tests/readme/run_readme_commands.py
