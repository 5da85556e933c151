#!/usr/bin/env bash
# Checks the desktop entry (valid, starts the window, no terminal, in the audio
# menu) and that its icon is an SVG image that renders.
# Usage: check-desktop-entry.sh DESKTOP_FILE ICON_FILE
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
entry=$1 icon=$2


report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate says: $report"
for field in 'Type=Application' 'Exec=orvatel' 'Icon=orvatel' 'Terminal=false' 'Categories=AudioVideo;Audio;'; do
  grep -qxF -- "$field" "$entry" || fail "no line '$field' in $entry"
done

python3 - "$icon" <<'PY' || fail "the icon is not an SVG image"
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
sys.exit(0 if root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox") else 1)
PY
png=$(mktemp --suffix=.png)
trap 'rm -f "$png"' EXIT
rsvg-convert -w 48 -h 48 "$icon" -o "$png" || fail "the icon does not render"
[[ $(file -b "$png") == "PNG image data, 48 x 48, "* ]] || fail "the icon renders as: $(file -b "$png")"

end_of_checks
echo "desktop entry and icon: valid"
