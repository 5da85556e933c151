#!/usr/bin/env bash
# Every command block of README.md and docs/*.md, in order, in a scratch copy of
# the checkout, as a newcomer would type them; docs/testing.md names the few that
# do not run here as written (sudo into /usr/local, an hour of fuzzing, what
# another step runs), and tests/readme/run_readme_commands.py says how each runs.
# As root: the README's install of the Debian package with apt-get, and its removal
source "$(dirname "$0")/../lib/step-setup.sh"
source scripts/lib/system-install.sh
export ORVATEL_SYSTEM_INSTALL=0
if system_install_runs "the README's install of the Debian package with apt-get and its removal (debian-package, package-remove)"; then
  ORVATEL_SYSTEM_INSTALL=1
fi
python3 tests/readme/run_readme_commands.py
