#!/usr/bin/env bash
# The Debian package DEB on this machine: lintian and hardening-check
# (check-debian-checks.sh), its declared dependencies against the libraries its
# programs link, then installed with apt, used (the program
# converting the example, the manual page, the completion, the menu entry and
# icon, the window module) and removed, leaving nothing behind. Installs and
# removes the package: run it only where no orvatel is installed.
#
#   check-debian-package.sh DEB
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
deb=$(realpath "$1")
checks=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$checks/../.." && pwd)
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq)
echo "checking $deb"
dpkg-deb -f "$deb" Package Version Architecture Section Depends

work=$(mktemp -d)
installed_by_us=0
cleanup() {
  if ((installed_by_us)); then "${apt[@]}" remove --purge orvatel >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$checks/check-debian-checks.sh" "$deb" || fail "lintian or hardening-check"

# Every library that a program or module in the package links against directly
# comes from a package named in Depends.
depends=$(dpkg-deb -f "$deb" Depends)
dpkg-deb -x "$deb" "$work/contents"
while IFS= read -r -d '' elf; do
  [[ $(file -b "$elf") == ELF* ]] || continue
  for needed in $(readelf -d "$elf" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    # ldd prints "lib => path" for libraries, and the dynamic loader by its path alone.
    path=$(ldd "$elf" | awk -v lib="$needed" '$1 == lib { print $3 } substr($1, length($1) - length(lib)) == "/" lib { print $1 }')
    provider=$(dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "$(realpath "$path")" 2>/dev/null || true)
    provider=${provider%%:*}
    [[ -n $provider ]] || { fail "${elf#"$work/contents"} needs $needed, which no package provides"; continue; }
    [[ ", $depends," == *", $provider "* || ", $depends," == *", $provider,"* ]] ||
      fail "${elf#"$work/contents"} needs $needed from $provider, which Depends does not name"
  done
done < <(find "$work/contents" -type f -print0)

# Minimal images may keep dpkg from unpacking manual pages; this package's page
# is part of what is tested, so it is let through.
keep_manual=()
if grep -Eqs "^path-exclude[= ]+/usr/share/man" /etc/dpkg/dpkg.cfg.d/*; then
  echo "dpkg here excludes /usr/share/man; installing with --path-include for orvatel.1.gz"
  keep_manual=(-o 'Dpkg::Options::=--path-include=/usr/share/man/man1/orvatel.1.gz')
fi
installed_by_us=1
"${apt[@]}" "${keep_manual[@]}" install "$deb" >/dev/null
dpkg-query -W -f='${Status}' orvatel | grep -q 'install ok installed' || fail "dpkg does not list orvatel as installed"
dpkg-query -L orvatel >"$work/listed"
for path in /usr/bin/orvatel /usr/share/man/man1/orvatel.1.gz /usr/share/applications/orvatel.desktop \
  /usr/share/icons/hicolor/scalable/apps/orvatel.svg /usr/share/bash-completion/completions/orvatel; do
  grep -qxF "$path" "$work/listed" || fail "dpkg -L does not list $path"
  [[ -f $path ]] || fail "$path is not installed"
done
[[ $(command -v orvatel) == /usr/bin/orvatel ]] || fail "orvatel on the PATH is $(command -v orvatel)"
module=$(grep '/orvatel_window\.so$' "$work/listed" || true)
if [[ -f $source_dir/window/CMakeLists.txt ]]; then
  if [[ -z $module ]]; then fail "the package holds no window module"; else
    "$checks/check-window-module.sh" /usr/bin/orvatel "$module" || fail "window module"
  fi
fi

# The installed program converts the shipped example.
cp "$source_dir/examples/chime.iff" "$work/chime.iff"
(cd "$work" && /usr/bin/orvatel chime.iff chime.wav >stdout) || fail "/usr/bin/orvatel exited with $?"
expected_conversion_output chime.iff chime.wav >"$work/expected-stdout"
cmp -s "$work/stdout" "$work/expected-stdout" || fail "standard output: $(cat -A "$work/stdout")"
python3 "$checks/expected_wave.py" "$work/chime.iff" "$work/expected.wav"
cmp "$work/expected.wav" "$work/chime.wav" || fail "the converted file differs from the expected bytes"

# man finds the page by name and shows it; it renders cleanly.
[[ $(man -w orvatel) == /usr/share/man/man1/orvatel.1.gz ]] || fail "man -w orvatel gives '$(man -w orvatel)'"
shown=$(man orvatel 2>&1 || true)
grep -q 'orvatel - convert IFF sample files into RIFF WAVE files' <<<"$shown" || fail "man orvatel shows: $shown"
version=$(dpkg-deb -f "$deb" Version)
"$checks/check-manual.sh" /usr/share/man/man1/orvatel.1.gz /usr/bin/orvatel "$version" || fail "manual page"

# bash-completion loads the completion by the command's name.
"$checks/check-completion.sh" installed || fail "bash completion"
"$checks/check-desktop-entry.sh" /usr/share/applications/orvatel.desktop \
  /usr/share/icons/hicolor/scalable/apps/orvatel.svg || fail "desktop entry or icon"

# Removal leaves nothing of the package behind.
"${apt[@]}" remove --purge orvatel >/dev/null
installed_by_us=0
if dpkg-query -W -f='${Status}' orvatel 2>/dev/null | grep -q installed; then fail "dpkg still lists orvatel"; fi
left=$(dpkg-query -L orvatel 2>/dev/null || true)
[[ -z $left ]] || fail "dpkg -L still lists: $left"
while IFS= read -r path; do
  [[ -f $path || -L $path ]] && fail "$path is left after removal"
  [[ $path == */orvatel && -d $path ]] && fail "the folder $path is left after removal"
done <"$work/listed"
! command -v orvatel >/dev/null || fail "orvatel is still on the PATH"

end_of_checks package
echo "Debian package: built, installed, used and removed cleanly"
