#!/usr/bin/env bash
# Start-up to window shown on Windows, under Wine on a private X server with openbox: Kvotla
# against the least Win32 program that shows a window with one edit box holding text, against
# the same program with Kvotla's manifest (version 6 of the common controls, the system's own
# look), and against Kvotla's window made with bare Win32 (same_window.cpp), run interleaved;
# and the size of kvotla.exe.
#   bash bench/windows/startup.sh [BUILD_DIR] [RUNS]      (defaults: build-windows-x64, 20)
# Prints the median wall time of whole runs, from exec to exit, each program ending as soon as
# its window is active with an edit box focused, and their ratio. Wine's own start is in both;
# the difference is the program's.
set -uo pipefail
build=$(cd "${1:-build-windows-x64}" && pwd)
runs=${2:-20}
wine=$(sed -n "s/^KVOTLA_WINE:FILEPATH=//p" "$build/CMakeCache.txt")
[ -n "$wine" ] || { echo "no Wine for $build: a 64-bit build is measured" >&2; exit 2; }
artifacts=$build/wine-artifacts/bench
. "$(dirname "$0")/../../testing/wine/wine_desktop.sh"
start_x openbox
"$wine" wineboot -u >/dev/null 2>&1
work=$(mktemp -d)
. "$(dirname "$0")/../median.sh"
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
programs=(least_edit least_edit_v6 same_window startup_probe)
# Each program as users get one: stripped, as the packages hold kvotla.exe (Wine maps a
# program's debug sections too).
for program in "${programs[@]}"; do
  "$strip" -o "$work/$program.exe" "$build/bench/windows/$program.exe"
  "$wine" "$work/$program.exe" || fail "$program did not show its window"
done
for _ in $(seq "$runs"); do
  for program in "${programs[@]}"; do
    start=$(date +%s%N)
    "$wine" "$work/$program.exe"
    end=$(date +%s%N)
    echo $(((end - start) / 1000)) >>"$work/$program.us"
  done
done
stop_x
for program in "${programs[@]}"; do
  median <"$work/$program.us" >"$work/$program.median"
  printf '%-14s %7.1f ms   (median of %d runs)\n' "$program" "$(awk '{print $1 / 1000}' "$work/$program.median")" "$runs"
done
# The ratios as medians of each round's own (the programs of a round run back to back, so a
# slower spell of the machine weighs on both sides of a ratio alike), and of the medians.
for yardstick in least_edit least_edit_v6 same_window; do
  ratio=$(paste "$work/startup_probe.us" "$work/$yardstick.us" | awk '{printf "%.4f\n", $1 / $2}' | median)
  awk -v r="$ratio" -v k="$(cat "$work/startup_probe.median")" -v y="$(cat "$work/$yardstick.median")" -v n="$yardstick" \
    'BEGIN { printf "kvotla / %-14s %.3f× (median of the rounds'"'"' ratios; of the medians %.3f×)\n", n ":", r, k / y }'
done
rm -rf "$work"
stripped=$(mktemp)
"$strip" -o "$stripped" "$build/ui/kvotla.exe"
printf 'kvotla.exe     %7d bytes as built, %d stripped (as packaged)\n' \
  "$(stat -c %s "$build/ui/kvotla.exe")" "$(stat -c %s "$stripped")"
rm -f "$stripped"
