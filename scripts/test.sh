#!/usr/bin/env bash
# Builds Kvotla and runs every test, headless:
#   1. build/           the ordinary build: unit, window, replay and packaging tests;
#   2. build-sanitize/  clang with AddressSanitizer, UBSan and leak detection: the same tests,
#                       plus a bounded libFuzzer run of the arithmetic.
# Installs what the machine lacks first. Extra arguments go to both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
# Undefined behaviour and leaks fail the run. Nothing is suppressed: on the offscreen
# platform neither Qt nor the system leaves anything behind.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"

jobs=$(nproc)

echo "== ordinary build"
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" "$@"

echo "== sanitizer build"
cmake -S . -B build-sanitize -G Ninja -Wno-dev -DCMAKE_CXX_COMPILER=clang++ \
      -DKVOTLA_SANITIZE=ON -DKVOTLA_FUZZ=ON -DKVOTLA_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" "$@"
