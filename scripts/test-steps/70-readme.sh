#!/usr/bin/env bash
# Every command block of README.md and docs/*.md, in order, in a scratch copy of
# the checkout, as a newcomer would type them; docs/testing.md names the few that
# do not run here as written (sudo into /usr/local, an hour of fuzzing, what
# another step runs), and tests/readme/run_readme_commands.py says how each runs.
source "$(dirname "$0")/../lib/step-setup.sh"
# The README installs the Debian package and removes it again.
source scripts/lib/skip-if-orvatel-installed.sh
python3 tests/readme/run_readme_commands.py
