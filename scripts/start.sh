#!/usr/bin/env bash
# Builds Kvotla (installing what the machine lacks) and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
cmake --build build --target kvotla
exec build/ui/kvotla
