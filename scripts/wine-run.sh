#!/usr/bin/env bash
# Runs one Winelib program (x.exe.so) in the project's Wine prefix.
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
exec "$WINE64" "$@"
