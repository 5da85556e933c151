# Reproducible builds: the commit checked out here, built twice in other folders
# under another umask, locale and time zone, gives the same Debian packages
# (amd64, arm64, armhf), Windows zip file, installer and program, and page.
set -euo pipefail
tests/reproducible/check-reproducible.sh
