#!/usr/bin/env bash
# Makes the Wine prefix the window tests run in, once per build folder: the
# first start of Wine in a new prefix takes a while, later ones do not.
#
#   make_wine_prefix.sh PREFIX
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8
unset DISPLAY
trap 'timeout 20 wineserver -k 2>/dev/null || true' EXIT

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  rm -rf "$WINEPREFIX"
  timeout 300 wineboot --init
fi

# Windows get Wine's own frame (title bar, borders, close box), as they would
# on Windows, rather than none at all when no window manager runs.
timeout 120 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null

# Wine's own fonts (Debian's fonts-wine: "MS Sans Serif", the Marlett glyphs
# of the caption buttons) in the prefix's Fonts folder, where this Wine looks
# for them.
fonts=/usr/share/wine/fonts
[[ -d $fonts ]] || { echo "no $fonts: install fonts-wine" >&2; exit 1; }
ln -sf "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"

timeout 60 wineserver -w
echo "Wine prefix ready in $WINEPREFIX"
