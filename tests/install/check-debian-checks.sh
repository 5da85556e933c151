#!/usr/bin/env bash
# A Debian package as Debian's own tools judge it: lintian finds no error and
# no warning (its info tags are shown), and hardening-check finds every program
# and module in it built position-independent, with the stack protector,
# fortified functions, RELRO and BIND_NOW.
#
# On x86 the code is also built with -fcf-protection, which puts a landing pad
# (endbr) at every place an indirect jump may reach. hardening-check looks for
# the mark that the linker sets only when every object linked has it, and
# Debian 12's C library start files (Scrt1.o, crti.o) have none, so no program
# linked there gets it; the landing pads are checked instead.
#
#   check-debian-checks.sh DEB
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
deb=$1
for tool in lintian hardening-check; do
  command -v "$tool" >/dev/null || fail_now "$tool is not installed (scripts/install-deps --package)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# lintian warns when run as root, which changes nothing it finds.
lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian finds errors or warnings in $(basename "$deb")"

case $(dpkg-deb -f "$deb" Architecture) in
  amd64) landing_pad=endbr64 ;;
  i386) landing_pad=endbr32 ;;
  *) landing_pad= ;;
esac
dpkg-deb -x "$deb" "$work/root"
checked=0
while IFS= read -r -d '' file; do
  [[ $(file -b "$file") == ELF* ]] || continue
  checked=$((checked + 1))
  # Its disassembler knows only this machine: another's code gets a line on
  # standard error, and stack-clash protection stays "unknown", which passes.
  hardening-check --nocfprotection "$file" 2> >(grep -v "can't disassemble" >&2) | sed "s|$work/root||" ||
    fail "hardening-check: ${file#"$work/root"}"
  if [[ -n $landing_pad ]] && (($(objdump -d "$file" | grep -c "\s$landing_pad\s*$") == 0)); then
    fail "${file#"$work/root"} has no $landing_pad landing pads: not built with -fcf-protection"
  fi
done < <(find "$work/root" -type f -print0 | sort -z)
((checked > 0)) || fail "no program or module in $(basename "$deb")"

end_of_checks "lintian and hardening"
echo "$(basename "$deb"): lintian clean, $checked programs and modules hardened"
