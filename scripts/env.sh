# Sourced by the other scripts: where the build, the Wine tools and the Wine
# prefix are.  Every path can be overridden from the environment.
QEL_ROOT=${QEL_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
QEL_BUILD=${QEL_BUILD:-$QEL_ROOT/build}
WINE_TOOLS_DIR=${WINE_TOOLS_DIR:-/usr/lib/wine}
WINE64=$WINE_TOOLS_DIR/wine64
WINESERVER=$WINE_TOOLS_DIR/wineserver
# Two Wine prefixes, so that nothing a test writes (registry settings, class
# registrations) reaches the demo: the tests' (QEL_TESTING set, as
# scripts/test.sh and CTest set it) in BUILD/wineprefix-test, overridden by
# QEL_TEST_WINEPREFIX; the demo's in BUILD/wineprefix, overridden by
# WINEPREFIX.
if [ -n "${QEL_TESTING:-}" ]; then
  export WINEPREFIX=${QEL_TEST_WINEPREFIX:-$QEL_BUILD/wineprefix-test}
else
  export WINEPREFIX=${WINEPREFIX:-$QEL_BUILD/wineprefix}
fi
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
