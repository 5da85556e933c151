#!/usr/bin/env bash
# Two builds of one commit give the same bytes: the Debian packages (amd64,
# arm64, armhf), the Windows zip file, installer and orvatel.exe, and the
# page's site folder. The commit is copied twice, into folders of different
# names and depths, and built once in each, one after the other, under another
# umask, locale and time zone. Every file is compared with cmp; where two
# differ, diffoscope says how. Each build's SHA256SUMS must also match its files.
#
#   check-reproducible.sh [--commit REV] [--keep] [PART...]
# PART: amd64 arm64 armhf windows web (all of them when none is named). The
# commit is HEAD of the checkout this script lies in unless given: what is not
# committed is not built. --keep leaves both copies, with their builds, for a
# closer look (the script says where).
#
# Both copies build through the same compiler cache (ccache, CCACHE_DIR as set
# or the default), each with ccache's base folder at its own copy (set by
# cmake/compile-launcher, which every build goes through). ccache keys its
# objects on the locale too, so the first build keeps the locale it is given and
# reuses what earlier builds of the same sources compiled (the test command's
# package, cross and page steps); the second, under the other locale, compiles
# once and hits the cache from then on. The builds make only what is packaged:
# no tests.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(git -C "$here" rev-parse --show-toplevel)
source "$checkout/scripts/lib/presets.sh"
commit=HEAD keep=false
while [[ ${1:-} == --* ]]; do
  case $1 in
    --commit) commit=${2:?--commit needs a revision}; shift 2 ;;
    --keep) keep=true; shift ;;
    *) echo "usage: check-reproducible.sh [--commit REV] [--keep] [PART...]" >&2; exit 2 ;;
  esac
done
commit=$(git -C "$checkout" rev-parse --verify "$commit^{commit}")
parts=("$@")
((${#parts[@]})) || parts=(amd64 arm64 armhf windows web)
for part in "${parts[@]}"; do
  case $part in amd64 | arm64 | armhf | windows | web) ;; *) echo "check-reproducible.sh: no part '$part'" >&2; exit 2 ;; esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/orvatel-reproducible.XXXXXX")
if $keep; then trap 'echo "both builds kept in $work"' EXIT; else trap 'rm -rf "$work"' EXIT; fi
first=$work/first/orvatel
second="$work/second build/one level deeper/orvatel"
unset SOURCE_DATE_EPOCH

# The files in the copy $1 that match each pattern after it, relative to the
# copy; a pattern that matches none stands for itself, so it is missed below.
matching() {
  local copy=$1 pattern found
  shift
  for pattern in "$@"; do
    found=$(cd "$copy" && compgen -G "$pattern" | LC_ALL=C sort) || found=$pattern
    echo "$found"
  done
}

# The preset that builds a part, and its build folder in the copy $2.
preset_of() {
  case $1 in amd64) echo package ;; arm64 | armhf) echo "$1-package" ;; *) echo "$1" ;; esac
}
folder_of() { (cd "$2" && preset_build_folder "$(preset_of "$1")"); }

# The files each part leaves, relative to the copy: packages with their sums,
# and the whole site.
artefacts() {
  local part build
  for part in "${parts[@]}"; do
    build=$(folder_of "$part" "$1")
    case $part in
      amd64 | arm64 | armhf) matching "$1" "$build/SHA256SUMS" "$build/orvatel_*.deb" ;;
      windows) matching "$1" "$build/SHA256SUMS" "$build/orvatel.exe" \
        "$build/orvatel-*-win64.zip" "$build/orvatel-*-win64.exe" ;;
      web) matching "$1" "$build/site/index.html"
        (cd "$1" && find "$build/site" -type f ! -name index.html | LC_ALL=C sort) ;;
    esac
  done
}

# Builds the parts asked for in the copy $1 of the commit.
build_copy() {
  local copy=$1 part generators
  mkdir -p "$(dirname "$copy")"
  git clone --quiet --shared --no-checkout "$checkout" "$copy"
  git -C "$copy" -c advice.detachedHead=false checkout --quiet "$commit"
  cd "$copy"
  for part in "${parts[@]}"; do
    echo "--- $part"
    if [[ $part == web ]]; then
      web/build | tail -n 1
      continue
    fi
    cmake --preset "$(preset_of "$part")" >/dev/null
    cmake --build --preset "$(preset_of "$part")" | tail -n 1
    if [[ $part == windows ]]; then generators="ZIP;NSIS"; else generators=DEB; fi
    (cd "$(folder_of "$part" .)" && cpack -G "$generators" >/dev/null)
  done
}

# The second build's locale is the other of C and C.UTF-8.
this_locale=$(locale charmap 2>/dev/null)
if [[ $this_locale == UTF-8 ]]; then other_locale=C; else other_locale=C.UTF-8; fi

started=$SECONDS
echo "=== $commit, first build in $first (umask 022, this locale: $this_locale, UTC)"
(umask 022 && export TZ=UTC && build_copy "$first")
echo "=== second build in $second (umask 077, $other_locale, UTC+14)"
(umask 077 && export LC_ALL=$other_locale TZ=Pacific/Kiritimati && build_copy "$second")
echo "=== both built in $((SECONDS - started)) s"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
mapfile -t first_files < <(artefacts "$first")
mapfile -t second_files < <(artefacts "$second")
[[ ${first_files[*]} == "${second_files[*]}" ]] ||
  fail "the builds made other files:"$'\n'"$(diff <(printf '%s\n' "${first_files[@]}") <(printf '%s\n' "${second_files[@]}"))"
for file in "${first_files[@]}"; do
  if cmp -s "$first/$file" "$second/$file"; then
    echo "same: $file"
  else
    fail "differs: $file"
    # diffoscope's report, cut short: enough to see the cause.
    (cd "$work" && diffoscope --text - "${first#"$work/"}/$file" "${second#"$work/"}/$file" 2>&1 | head -n 60) || true
  fi
done
# Each build's sums are true to the files beside them.
for copy in "$first" "$second"; do
  for sums in $(cd "$copy" && printf '%s\n' "${first_files[@]}" | grep -E '(^|/)SHA256SUMS$'); do
    (cd "$copy/$(dirname "$sums")" && sha256sum --quiet -c SHA256SUMS) || fail "$sums does not match its files in $copy"
  done
done

if ((failures)); then echo "$failures differences"; exit 1; fi
echo "reproducible: ${#first_files[@]} files byte for byte the same in both builds ($((SECONDS - started)) s)"
