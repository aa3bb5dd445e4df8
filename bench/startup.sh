#!/usr/bin/env bash
# Start-up to window shown, and peak resident memory, offscreen: Kvotla against the least Qt
# Widgets program, and against Kvotla with its icon made from the SVG (as before the PNGs).
#   bash bench/startup.sh [BUILD_DIR] [RUNS]        (defaults: build, 30)
# Prints the median wall time of whole runs, from exec to exit, and the median peak memory.
set -euo pipefail
build=${1:-build}
runs=${2:-30}
probe="$build/bench/startup_probe"
export QT_QPA_PLATFORM=offscreen
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
for kind in least kvotla svg-icon; do
  "$probe" "$kind" >/dev/null # warm the file cache
  times=() memory=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    kib=$("$probe" "$kind" 2>/dev/null)
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
    memory+=("$kib")
  done
  printf '%-9s %7.1f ms  %6d KiB\n' "$kind" \
    "$(printf '%s\n' "${times[@]}" | median | awk '{print $1 / 1000}')" \
    "$(printf '%s\n' "${memory[@]}" | median)"
done
