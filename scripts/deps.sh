#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Runs apt only when something is missing, so repeated runs are quick.
set -euo pipefail
pkgs=(cmake make g++ wine64 wine64-tools libwine-dev xvfb libsqlite3-dev libpq-dev libssl-dev
      libgtest-dev libgmock-dev libbenchmark-dev postgresql tcl locales fonts-wine sqlite3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
