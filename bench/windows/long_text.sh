#!/usr/bin/env bash
# The window's answer with the longest text a box takes, on Windows under Wine on a private X
# server with openbox: bench/windows/long_text.cpp, three runs.
#   bash bench/windows/long_text.sh [BUILD_DIR]      (default: build-windows-x64)
set -uo pipefail
build=$(cd "${1:-build-windows-x64}" && pwd)
wine=$(sed -n "s/^KVOTLA_WINE:FILEPATH=//p" "$build/CMakeCache.txt")
[ -n "$wine" ] || { echo "no Wine for $build: a 64-bit build is measured" >&2; exit 2; }
artifacts=$build/wine-artifacts/bench
. "$(dirname "$0")/../../testing/wine/wine_desktop.sh"
start_x openbox
for run in 1 2 3; do
  echo "-- run $run"
  "$wine" "$build/bench/windows/long_text.exe" || fail "long_text did not end as expected"
done
stop_x
