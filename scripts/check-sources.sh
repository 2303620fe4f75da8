#!/usr/bin/env bash
# Rules on the sources that no compiler checks.
#
# libstdc++'s filesystem library is unusable in Winelib code: under _WIN32
# its path type is built from 16-bit characters while the compiled library
# reads them as narrow text, so a path can silently become "/" (a
# remove_all of a temporary folder once removed system directories).
# Files are handled with POSIX or Win32 calls instead.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
hits=$(grep -rnE '<filesystem>|std::filesystem|experimental/filesystem' \
  --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' \
  "$root" --exclude-dir='build*' --exclude-dir='.git' 2>/dev/null)
if [ -n "$hits" ]; then
  echo "std::filesystem is not allowed in Winelib code:"
  echo "$hits"
  exit 1
fi
echo "source rules: ok"
