#!/usr/bin/env bash
# The test command: installs what is missing, builds everything, and runs
# every test under Wine through CTest.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bash "$here/deps.sh"
# The tests' own Wine prefix (scripts/env.sh), apart from the demo's.
export QEL_TESTING=1
source "$here/env.sh"
bash "$here/build.sh"
# The tests' PostgreSQL cluster (scripts/pg.sh): started when none runs,
# stopped at exit only when started here.  Without one the PostgreSQL
# cases skip, unless CI=true or QEL_REQUIRE_PG=1 makes them fail.
pg_started=
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "$pg_started" ]; then bash "$here/pg.sh" stop || true; fi
}
trap cleanup EXIT
if ! bash "$here/pg.sh" status; then
  if bash "$here/pg.sh" start; then pg_started=1; else echo "test.sh: no PostgreSQL cluster" >&2; fi
fi
if bash "$here/pg.sh" status; then eval "$(bash "$here/pg.sh" env)"; fi
bash "$here/wineprefix.sh"
cd "$QEL_BUILD"
ctest --output-on-failure -j"${QEL_JOBS:-$(nproc)}" "$@"
