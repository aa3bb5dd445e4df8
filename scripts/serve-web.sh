#!/usr/bin/env bash
# Builds Kvotla for the browser (if it is not built yet) and serves the site on 127.0.0.1 to
# try it: open the address it prints. Any static web server can host build-web/site/ instead.
#   bash scripts/serve-web.sh [PORT]      (8000 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-web/site/index.html ]; then
  bash scripts/deps.sh
  cmake --preset web -Wno-dev >/dev/null
  cmake --build build-web --target kvotla_site -j "$(nproc)"
fi
exec python3 packaging/web/serve.py build-web/site "${1:-8000}"
