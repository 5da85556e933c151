#!/usr/bin/env bash
# Reproducible builds: the commit checked out here, built twice in other folders
# under another umask, locale and time zone, gives the same Debian packages
# (amd64, arm64, armhf), Windows zip file, installer and program, and page.
# It comes after the other steps' builds: its first build reuses the objects
# that the package, Windows, cross and page steps put in the compiler cache (it
# builds them itself when they are not there).
source "$(dirname "$0")/../lib/step-setup.sh"
tests/reproducible/check-reproducible.sh
