#!/usr/bin/env bash
# The Debian package of a cross build: its architecture and computed
# dependencies, its files, lintian and hardening-check, the program in it
# converting the shipped example under qemu-user, and the window module in it
# loaded by that program.
#
#   check-debian-package.sh DEB MULTIARCH EMULATOR...
# MULTIARCH: the machine's triplet (aarch64-linux-gnu); EMULATOR: the command
# that runs its programs here (qemu-aarch64 -L ROOT).
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
deb=$1 multiarch=$2
shift 2
emulator=("$@")
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb -f "$deb" Package Version Architecture Depends
architecture=$(dpkg-deb -f "$deb" Architecture)
# dpkg-shlibdeps found the libraries of the package's own architecture.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libqt6widgets6; do
  [[ ", $depends" == *", $needed "* ]] || fail "Depends names no $needed: $depends"
done

dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . -type f | sort) >"$work/files"
cat >"$work/expected-files" <<FILES
./usr/bin/orvatel
./usr/lib/$multiarch/orvatel/orvatel_window.so
./usr/share/applications/orvatel.desktop
./usr/share/bash-completion/completions/orvatel
./usr/share/doc/orvatel/changelog.gz
./usr/share/doc/orvatel/copyright
./usr/share/icons/hicolor/scalable/apps/orvatel.svg
./usr/share/man/man1/orvatel.1.gz
FILES
diff -u "$work/expected-files" "$work/files" || fail "the package holds other files than expected"
"$source/tests/install/check-debian-checks.sh" "$deb" || fail "lintian or hardening-check"
for elf in usr/bin/orvatel "usr/lib/$multiarch/orvatel/orvatel_window.so"; do
  [[ $(file -b "$work/root/$elf") == *"$(case $architecture in arm64) echo aarch64 ;; s390x) echo S/390 ;; esac)"* ]] ||
    fail "$elf is not built for $architecture: $(file -b "$work/root/$elf")"
done

# The program, as the machine would run it.
{
  echo '#!/bin/sh'
  printf 'exec'
  printf " '%s'" "${emulator[@]}" "$work/root/usr/bin/orvatel"
  echo ' "$@"'
} >"$work/orvatel"
chmod +x "$work/orvatel"
cp "$source/examples/chime.iff" "$work/chime.iff"
(cd "$work" && ./orvatel chime.iff chime.wav >stdout) || fail "the program exited with $?"
expected_conversion_output chime.iff chime.wav | cmp -s - "$work/stdout" ||
  fail "standard output: $(cat -A "$work/stdout")"
python3 "$source/tests/install/expected_wave.py" "$work/chime.iff" "$work/expected.wav"
cmp "$work/expected.wav" "$work/chime.wav" || fail "the converted file differs from the expected bytes"

bash "$source/tests/install/check-window-module.sh" "$work/orvatel" \
  "$work/root/usr/lib/$multiarch/orvatel/orvatel_window.so" || fail "window module"

end_of_checks
echo "$(basename "$deb"): contents, dependencies, conversion and window module checked"
