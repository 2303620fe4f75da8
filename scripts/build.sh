#!/usr/bin/env bash
# Configures and builds everything (deliverables, stand-ins, tests, benchmarks).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cmake -S "$QEL_ROOT" -B "$QEL_BUILD" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
  -DCMAKE_TOOLCHAIN_FILE="$QEL_ROOT/cmake/winelib-toolchain.cmake" >/dev/null
cmake --build "$QEL_BUILD" -j"${QEL_JOBS:-$(nproc)}"
