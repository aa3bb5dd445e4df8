#!/usr/bin/env bash
# The page's benchmark (bench.cjs) on the web build's site, in Debian's Chromium, Firefox and
# WebKit (MiniBrowser):
#   bash bench/web/run.sh [runs] [engines]   (after the test command, or cmake --preset web && cmake --build build-web)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build-web/site/index.html ] || { echo "no build-web/site: build the web preset first" >&2; exit 1; }
NODE_PATH=$PWD/build-web/npm/node_modules exec node bench/web/bench.cjs build-web/site "${1:-20}" "${2:-chromium,firefox,webkit}"
