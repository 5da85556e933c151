#!/usr/bin/env bash
# The Windows packages, made by CPack from this build and used under Wine: the
# zip file holds the program, its README and the license, and the program in it
# converts the example; the installer, which carries the license for its
# license page, installs silently into a folder of our choosing with a
# Start-menu entry and an uninstaller, the installed program converts the
# example, and the silent uninstall leaves nothing behind. SHA256SUMS beside
# the packages lists both.
#
#   check-packages.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/../../support/shell_helpers.sh"
build=$1 source=$2 version=$3
scratch=$(mktemp -d)
export WINEPREFIX=$scratch/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Converts the example with the program at WINDOWS_PATH in the folder DIR and
# compares standard output and the WAVE file with what they must be.
converts_the_example() {
  local program=$1 dir=$2
  cp "$source/examples/chime.iff" "$dir/chime.iff"
  (cd "$dir" && wine "$program" chime.iff chime.wav >stdout.txt) || { fail "$program exited with $?"; return; }
  expected_conversion_output chime.iff chime.wav >"$scratch/expected-stdout"
  cmp -s "$dir/stdout.txt" "$scratch/expected-stdout" || fail "$program printed: $(cat -A "$dir/stdout.txt")"
  python3 "$source/tests/install/expected_wave.py" "$dir/chime.iff" "$scratch/expected.wav"
  cmp -s "$dir/chime.wav" "$scratch/expected.wav" || fail "$program wrote other bytes than expected"
  rm -f "$dir/chime.iff" "$dir/chime.wav" "$dir/stdout.txt"
}

name=orvatel-$version-win64
cpack --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$scratch/packages" >/dev/null
wineboot --init >/dev/null 2>&1
drive_c=$WINEPREFIX/drive_c

echo "--- $name.zip"
listed=$(unzip -Z1 "$scratch/packages/$name.zip" | LC_ALL=C sort | tr '\n' ' ')
[[ $listed == "$name/LICENSE.txt $name/README.txt $name/orvatel.exe " ]] || fail "the zip file holds: $listed"
unzip -p "$scratch/packages/$name.zip" "$name/LICENSE.txt" | cmp -s - "$source/LICENSE" ||
  fail "LICENSE.txt in the zip file is not the license"
sums=$(cd "$scratch/packages" && sha256sum -c SHA256SUMS) || fail "SHA256SUMS does not match the packages: $sums"
[[ $(cut -d' ' -f1 <<<"$sums" | tr '\n' ' ') == "$name.exe: $name.zip: " ]] || fail "SHA256SUMS lists: $sums"
unzip -q "$scratch/packages/$name.zip" -d "$drive_c/unzipped"
converts_the_example "C:\\unzipped\\$name\\orvatel.exe" "$drive_c/unzipped/$name"

echo "--- $name.exe"
# The installer's license page, as CPack wrote it into the installer's script.
page=$(sed -n 's/^ *!insertmacro MUI_PAGE_LICENSE "\(.*\)"$/\1/p' "$scratch/packages/_CPack_Packages/win64/NSIS/project.nsi")
[[ -n $page ]] && cmp -s "$page" "$source/LICENSE" || fail "the installer's license page does not show the license (${page:-none})"
wine "$scratch/packages/$name.exe" /S '/D=C:\OrvatelTest'
wineserver -w
installed=$drive_c/OrvatelTest
for file in orvatel.exe README.txt LICENSE.txt Uninstall.exe; do
  [[ -f $installed/$file ]] || fail "the installer put no $file into C:\\OrvatelTest"
done
shortcut=$(find "$drive_c" -name 'Orvatel.lnk' -path '*Start Menu*' | head -n 1)
[[ -n $shortcut ]] || fail "no Start-menu entry Orvatel"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvatel'
wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "no uninstall entry in the registry"
mkdir -p "$drive_c/work"
converts_the_example "C:\\OrvatelTest\\orvatel.exe" "$drive_c/work"

wine "C:\\OrvatelTest\\Uninstall.exe" /S
wineserver -w
[[ ! -e $installed ]] || fail "left after uninstalling: $(find "$installed" | tr '\n' ' ')"
left=$(find "$drive_c" -iname '*orvatel*' -not -path "$drive_c/unzipped*" | tr '\n' ' ')
[[ -z $left ]] || fail "left after uninstalling: $left"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry is left in the registry"

end_of_checks
echo "zip file and installer: built, used and removed cleanly"
