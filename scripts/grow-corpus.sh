#!/usr/bin/env bash
# Grows the kept fuzz corpus (fuzz/corpus/) on purpose: fuzzes the arithmetic for a while
# and merges what is new and interesting into the corpus, to be reviewed and committed.
#   bash scripts/grow-corpus.sh [SECONDS]      (default 600)
# The test command never writes there; it fuzzes into the build tree only.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
bash scripts/deps.sh
cmake --preset sanitize -Wno-dev >/dev/null
cmake --build build-sanitize --target fraction_fuzzer
found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT
build-sanitize/fuzz/fraction_fuzzer -max_total_time="$seconds" -timeout=5 "$found" fuzz/corpus
build-sanitize/fuzz/fraction_fuzzer -merge=1 fuzz/corpus "$found"
echo "fuzz/corpus now holds $(ls fuzz/corpus | wc -l) inputs; review and commit them"
