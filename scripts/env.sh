# Sourced by the other scripts: where the build, the Wine tools and the Wine
# prefix are.  Every path can be overridden from the environment.
QEL_ROOT=${QEL_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
QEL_BUILD=${QEL_BUILD:-$QEL_ROOT/build}
WINE_TOOLS_DIR=${WINE_TOOLS_DIR:-/usr/lib/wine}
WINE64=$WINE_TOOLS_DIR/wine64
WINESERVER=$WINE_TOOLS_DIR/wineserver
export WINEPREFIX=${WINEPREFIX:-$QEL_BUILD/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko download prompts: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
