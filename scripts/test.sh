#!/usr/bin/env bash
# The test command: installs what is missing, builds everything, and runs
# every test under Wine through CTest.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
bash "$here/deps.sh"
source "$here/env.sh"
bash "$here/build.sh"
cleanup() { "$WINESERVER" -k >/dev/null 2>&1 || true; }
trap cleanup EXIT
bash "$here/wineprefix.sh"
cd "$QEL_BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"
