#!/usr/bin/env bash
# Start-up to window shown, and peak resident memory, offscreen: Kvotla against the floor, the
# least Qt Widgets program that shows a window with one edit box holding text.
#   bash bench/startup.sh [BUILD_DIR] [RUNS]        (defaults: build, 30)
# Runs the two interleaved, RUNS times each, timing whole runs from exec to exit, and prints
# the medians of time and peak memory, their ratios, and every shared library or plugin that
# Kvotla maps and the floor does not, so that one loaded by mistake shows by name.
set -euo pipefail
build=${1:-build}
runs=${2:-30}
probe="$build/bench/startup_probe"
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/median.sh"
kinds=(floor kvotla)
for kind in "${kinds[@]}"; do
  "$probe" "$kind" "$work/$kind.maps" >/dev/null # warms the file cache, and lists what it maps
done
for _ in $(seq "$runs"); do
  for kind in "${kinds[@]}"; do
    start=$(date +%s%N)
    kib=$("$probe" "$kind" 2>/dev/null)
    end=$(date +%s%N)
    echo $(((end - start) / 1000)) >>"$work/$kind.us"
    echo "$kib" >>"$work/$kind.kib"
  done
done
for kind in "${kinds[@]}"; do
  median <"$work/$kind.us" >"$work/$kind.median_us"
  median <"$work/$kind.kib" >"$work/$kind.median_kib"
  printf '%-7s %7.1f ms  %6.0f KiB   (medians of %d runs)\n' "$kind" \
    "$(awk '{print $1 / 1000}' "$work/$kind.median_us")" "$(cat "$work/$kind.median_kib")" "$runs"
done
# The ratios as medians of each round's own (the two of a round run back to back, so a slower
# spell of the machine weighs on both alike), and of the medians.
ratio() { paste "$work/kvotla.$1" "$work/floor.$1" | awk '{printf "%.4f\n", $1 / $2}' | median; }
awk -v t="$(ratio us)" -v m="$(ratio kib)" -v k="$(cat "$work/kvotla.median_us")" -v f="$(cat "$work/floor.median_us")" \
    -v km="$(cat "$work/kvotla.median_kib")" -v fm="$(cat "$work/floor.median_kib")" \
    'BEGIN { printf "kvotla / floor: time %.3f×, peak memory %.3f× (medians of the rounds'"'"' ratios; of the medians %.3f×, %.3f×)\n", t, m, k / f, km / fm }'
echo "mapped by kvotla and not by the floor:"
sort "$work/floor.maps" >"$work/floor.sorted"
sort "$work/kvotla.maps" >"$work/kvotla.sorted"
comm -13 "$work/floor.sorted" "$work/kvotla.sorted" | sed 's/^/  /' | grep . || echo "  nothing"
