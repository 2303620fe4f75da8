#!/usr/bin/env bash
# Runs one Winelib program (x.exe.so) in the project's Wine prefix: the
# tests' when QEL_TESTING is set (CTest sets it), otherwise the demo's.
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
exec "$WINE64" "$@"
