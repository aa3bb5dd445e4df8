#!/usr/bin/env bash
# Builds Kvotla (installing what the machine lacks) and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh app
# A tree of its own, built as the program is released: the window needs none of the tests'
# packages.
cmake --preset app -Wno-dev >/dev/null
cmake --build --preset app --target kvotla
exec build-app/ui/kvotla
