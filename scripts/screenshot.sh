#!/usr/bin/env bash
# Remakes docs/screenshot.png from the running window, rendered offscreen at 2x, and
# docs/screenshot-high-contrast.png, the same in a high-contrast theme's colours.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default -Wno-dev >/dev/null
cmake --build build --target kvotla_screenshot
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 build/ui/kvotla_screenshot docs/screenshot.png
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 build/ui/kvotla_screenshot --high-contrast docs/screenshot-high-contrast.png
echo "wrote docs/screenshot.png and docs/screenshot-high-contrast.png"
