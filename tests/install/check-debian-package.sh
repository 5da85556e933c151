#!/usr/bin/env bash
# The Debian package DEB on this machine: lintian and hardening-check
# (check-debian-checks.sh), its declared dependencies against the libraries its
# programs link, then its files unpacked into a scratch folder (dpkg-deb -x) and
# used from there, as any user may: the program converting the example and
# loading its window module from its own prefix, the manual page, the
# completion, the menu entry and icon.
#
# With --system-wide it is also installed with apt, used as installed (found on
# the PATH, by man and by bash-completion's loader) and removed, leaving nothing
# behind. That needs root (or sudo that asks for no password: see
# scripts/lib/root-access.sh); run it only where no orvatel is installed.
#
#   check-debian-package.sh DEB [--system-wide]
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
source "$(dirname "$0")/../../scripts/lib/root-access.sh"
deb=$(realpath "$1")
system_wide=0
if [[ ${2:-} == --system-wide ]]; then system_wide=1; fi
checks=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$checks/../.." && pwd)
apt=(as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq)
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

# The package's files used where they lie: ROOT is the unpacked folder, or /
# once installed; MODULE is the window module's path in the package; the
# completion is COMPLETION (a file, or "installed" for bash-completion's loader).
check_tree() {
  local root=${1%/} module=$2 completion=$3
  local program=$root/usr/bin/orvatel
  if [[ -f $source_dir/window/CMakeLists.txt ]]; then
    if [[ -z $module ]]; then fail "the package holds no window module"; else
      "$checks/check-window-module.sh" "$program" "$root$module" || fail "window module from $program"
    fi
  fi

  # The program converts the shipped example.
  rm -f "$work/chime.wav"
  cp "$source_dir/examples/chime.iff" "$work/chime.iff"
  (cd "$work" && "$program" chime.iff chime.wav >stdout) || fail "$program exited with $?"
  expected_conversion_output chime.iff chime.wav >"$work/expected-stdout"
  cmp -s "$work/stdout" "$work/expected-stdout" || fail "standard output of $program: $(cat -A "$work/stdout")"
  python3 "$checks/expected_wave.py" "$work/chime.iff" "$work/expected.wav"
  cmp "$work/expected.wav" "$work/chime.wav" || fail "the file $program converted differs from the expected bytes"

  "$checks/check-manual.sh" "$root/usr/share/man/man1/orvatel.1.gz" "$program" "$version" ||
    fail "manual page under $root/"
  "$checks/check-completion.sh" "$completion" || fail "bash completion ($completion)"
  "$checks/check-desktop-entry.sh" "$root/usr/share/applications/orvatel.desktop" \
    "$root/usr/share/icons/hicolor/scalable/apps/orvatel.svg" || fail "desktop entry or icon under $root/"
}

version=$(dpkg-deb -f "$deb" Version)
module=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed -n 's|^\./|/|; /\/orvatel_window\.so$/p')
check_tree "$work/contents" "$module" "$work/contents/usr/share/bash-completion/completions/orvatel"
if ((!system_wide)); then
  end_of_checks package
  echo "Debian package: its files checked and used unpacked in a scratch folder (not installed system-wide)"
  exit 0
fi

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
[[ -z $module ]] || grep -qxF "$module" "$work/listed" || fail "dpkg -L does not list $module"
[[ $(command -v orvatel) == /usr/bin/orvatel ]] || fail "orvatel on the PATH is $(command -v orvatel)"

# man finds the page by name and shows it.
[[ $(man -w orvatel) == /usr/share/man/man1/orvatel.1.gz ]] || fail "man -w orvatel gives '$(man -w orvatel)'"
shown=$(man orvatel 2>&1 || true)
grep -q 'orvatel - convert IFF sample files into RIFF WAVE files' <<<"$shown" || fail "man orvatel shows: $shown"
# The installed tree as the unpacked one; bash-completion loads the completion
# by the command's name.
check_tree / "$module" installed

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
echo "Debian package: checked unpacked, then installed system-wide, used and removed cleanly"
