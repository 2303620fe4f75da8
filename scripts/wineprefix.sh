#!/usr/bin/env bash
# Makes the Wine prefix once (wineboot), chooses the graphics driver (the
# headless "null" driver unless a display is given), seeds the registry from
# the .reg files under scripts/registry and keeps a wineserver running so the
# many short test processes do not each start one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
mkdir -p "$(dirname "$WINEPREFIX")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$WINE64" wineboot -i >/dev/null 2>&1 || true
  "$WINESERVER" -w
fi
# Wine draws the caption buttons (close, minimise, maximise) as letters of
# the symbol font Marlett; without it they show as "r", "0", "1".  This Wine
# does not read its own font folder, so the font (Debian's fonts-wine) goes
# into the prefix's Fonts folder, where every Wine program finds it.
marlett=${WINE_FONTS_DIR:-/usr/share/wine/fonts}/marlett.ttf
fonts_dir=$WINEPREFIX/drive_c/windows/Fonts
if [ -f "$marlett" ] && [ -d "$fonts_dir" ] && ! cmp -s "$marlett" "$fonts_dir/marlett.ttf"; then
  cp "$marlett" "$fonts_dir/marlett.ttf"
elif [ ! -f "$marlett" ]; then
  echo "wineprefix.sh: no $marlett (fonts-wine): caption buttons show as letters" >&2
fi
if [ -n "${DISPLAY:-}" ]; then driver="x11"; else driver="null"; fi
"$WINE64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$driver" /f >/dev/null 2>&1
shopt -s nullglob
for f in "$QEL_ROOT"/scripts/registry/*.reg; do
  "$WINE64" regedit /S "Z:${f//\//\\}" >/dev/null 2>&1
done
# The data viewer's DROXHOME: its scripts lie in the build's
# bin/droxhome/OVLO/ADMIN, which the build fills.
droxhome="Z:$QEL_BUILD/bin/droxhome"
"$WINE64" reg add 'HKLM\SOFTWARE\Ardune' /v DROXHOME /d "${droxhome//\//\\}" /f >/dev/null 2>&1
# The desktop process reads the graphics driver when it starts: stop the
# server (and with it the desktop) so the next program starts afresh with the
# driver chosen above, then keep one server running for the tests.
"$WINESERVER" -k >/dev/null 2>&1 || true
"$WINESERVER" -w >/dev/null 2>&1 || true
"$WINESERVER" -p >/dev/null 2>&1 </dev/null || true
# Start Wine's own processes (services, the desktop) now, with no output:
# started later by a test they would inherit that test's output pipe and
# hold it open, and CTest would wait for them.
"$WINE64" wineboot -r >/dev/null 2>&1 </dev/null || true
