#!/usr/bin/env bash
# Builds Kvotla for the browser (if it is not built yet) and serves the site on 127.0.0.1 to
# try it: open the address it prints. Any static web server can host build-web/site/ instead.
# The server is the browser tests' own (testing/browsers/serve.cjs), on the Node.js the
# lockfile pins, which the web tree installs.
#   bash scripts/serve-web.sh [PORT]      (8000 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
# The tree knows where it installs that Node (KVOTLA_TEST_NODE).
node_of_the_tree() { sed -n 's/^KVOTLA_TEST_NODE:INTERNAL=//p' build-web/CMakeCache.txt 2>/dev/null; }
node=$(node_of_the_tree)
if [ ! -f build-web/site/index.html ] || [ ! -x "$node" ]; then
  bash scripts/deps.sh
  cmake --preset web -Wno-dev >/dev/null
  cmake --build build-web --target kvotla_site kvotla_browser_driver -j "$(nproc)"
  node=$(node_of_the_tree)
fi
exec "$node" testing/browsers/serve.cjs build-web/site --port "${1:-8000}"
