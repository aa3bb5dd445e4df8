#!/usr/bin/env bash
# Remakes docs/screenshot.png from the running window, rendered offscreen at 2x.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default -Wno-dev >/dev/null
cmake --build build --target kvotla_screenshot
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 build/ui/kvotla_screenshot docs/screenshot.png
echo "wrote docs/screenshot.png"
