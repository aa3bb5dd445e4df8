#!/usr/bin/env bash
# Builds Kvotla and runs every test, headless:
#   1. build/           the ordinary build: unit, window, replay and packaging tests;
#   2. build-sanitize/  clang with AddressSanitizer, UBSan and leak detection: the same tests,
#                       plus a bounded libFuzzer run of the arithmetic;
#   3. build-windows-x64/, build-windows-x86/  the Windows programs (MinGW-w64): the x64 ones'
#                       tests run under Wine, the x86 ones are built and checked, not run
#                       (this machine's kernel runs no 32-bit code);
#   4. build-web/       the page (Emscripten): its tests in Chromium, driven by playwright-core
#                       as the lockfile pins it (npm ci into the build tree).
# Installs what the machine lacks first. Extra arguments go to every ctest run.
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

echo "== Windows builds"
cmake --preset windows-x64 -Wno-dev >/dev/null
cmake --build build-windows-x64 -j "$jobs"
# Wine keeps its Windows in the build tree and asks for no Mono or Gecko. The console tests
# need no display; the window's tests and the installer's start an X server of their own.
WINEPREFIX="$PWD/build-windows-x64/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" \
  env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir build-windows-x64 --output-on-failure -j "$jobs" "$@"
cmake --preset windows-x86 -Wno-dev >/dev/null
cmake --build build-windows-x86 -j "$jobs"
for build_and_format in "build-windows-x86 PE32" "build-windows-x64 PE32+"; do
  read -r build format <<<"$build_and_format"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  bash packaging/check_windows_binary.sh "$build/ui/kvotla.exe" "$format" "$version"
  for program in ui/tests/behaviour_tests.exe vcl/tests/layer_tests.exe fraction/tests/fraction_tests.exe fuzz/fraction_fuzz_replay.exe; do
    bash packaging/check_windows_binary.sh "$build/$program" "$format"
  done
  # The portable ZIP and the installer, for both architectures.
  (cd "$build" && cpack -B "$PWD/package" >/dev/null)
  ls "$build"/package/kvotla-*.zip "$build"/package/kvotla-*.exe | sed 's/^/   made /'
done

echo "== web build"
cmake --preset web -Wno-dev >/dev/null
cmake --build build-web -j "$jobs"
ctest --test-dir build-web --output-on-failure -j "$jobs" "$@"
