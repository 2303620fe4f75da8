#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the newest
# runnable piece of the system under Wine.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bash "$here/deps.sh"
source "$here/env.sh"
bash "$here/build.sh"
bash "$here/wineprefix.sh"
echo "The trace manager is not built yet; the build and the tests are (bash scripts/test.sh)."
