#!/usr/bin/env bash
# Builds Kvotla and runs every test, headless:
#   1. build/           the ordinary build: unit, window, replay and packaging tests;
#   2. build-sanitize/  clang with AddressSanitizer, UBSan and leak detection: the same tests,
#                       plus a bounded libFuzzer run of the arithmetic;
#   3. build-windows-x64/, build-windows-x86/  the Windows programs (MinGW-w64), their tests under
#                       Wine: the 32-bit ones under Debian's 32-bit Wine where the kernel runs
#                       32-bit code, elsewhere in a 32-bit x86 machine under QEMU's system
#                       emulator (testing/x86-machine/, made once and kept in the user's cache);
#   4. build-web/       the page (Emscripten): its tests in Chromium, Firefox and WebKit;
#   5. the release (scripts/check_release.sh): every download made twice, under different
#                       conditions, and compared byte for byte.
# Each tree is built from its preset (CMakePresets.json: default, sanitize, windows-x64,
# windows-x86, web). The 32-bit Windows tree's tests run beside the trees after the Linux ones
# and the release (emulated, they are the longest part). Installs what the machine lacks first.
#
#   bash scripts/test.sh [--only TREE] [--no-release] [--repeat N] [ctest arguments...]
#
# With no options it runs everything, as CI does. For a quicker loop of one's own:
#   --only TREE   builds that tree alone and runs its tests (build-windows-x86, say); no release
#   --no-release  every tree, without the release check
#   --repeat N    builds the trees (all, or the --only one), then runs the tests that talk to
#                 outside programs (label "outside": the real-desktop tiers, the browsers, the
#                 screen readers, Wine) N times in a row, each run in a new home; it says which
#                 runs failed and what they saw, and fails if any did
# Extra arguments go to every ctest run (-R NAME runs the tests whose names match).
#
# The tests run with a home of their own, made new for each run and removed after it: no
# browser profile, shader or font cache, screen reader settings or Wine prefix is kept from an
# earlier run, so every run meets the outside programs as a new machine does. (The builds keep
# the user's home: Emscripten's and npm's caches are there.)
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: bash scripts/test.sh [--only TREE] [--no-release] [--repeat N] [ctest arguments...]"
trees=(build build-sanitize build-windows-x64 build-windows-x86 build-web)
repeat=0
selected=("${trees[@]}")
release=yes
while [ $# -gt 0 ]; do
  case $1 in
    --repeat)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
      repeat=$2
      shift 2 ;;
    --only)
      [[ " ${trees[*]} " == *" ${2:-none} "* ]] || { echo "$usage; TREE is one of: ${trees[*]}" >&2; exit 2; }
      selected=("$2")
      release=no
      shift 2 ;;
    --no-release)
      release=no
      shift ;;
    *) break ;;
  esac
done
# --repeat runs the outside tests only; the release is not among them.
[ "$repeat" -eq 0 ] || release=no
selected() { [[ " ${selected[*]} " == *" $1 "* ]]; }
# Minutes and seconds since the command started, for the lines that say what it does next.
elapsed() { printf '%d:%02d' $((SECONDS / 60)) $((SECONDS % 60)); }

bash scripts/deps.sh

export QT_QPA_PLATFORM=offscreen
# Undefined behaviour and leaks fail the run. Nothing is suppressed: on the offscreen
# platform neither Qt nor the system leaves anything behind.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"

jobs=$(nproc)

# The 32-bit machine is kept in the user's cache, not in the tests' home.
. testing/x86-machine/common.sh
. testing/wine/wine_prefix.sh
. testing/process_group.sh
export KVOTLA_X86_MACHINE=$machine_dir
# The machines this command starts carry its name, and are the only ones it stops: another
# command may be running a program in a machine of the same cache (the user's own, another
# checkout's tests).
export KVOTLA_X86_OWNER="scripts/test.sh $$ $(date +%s%N)"
windows_architectures=(x64 x86)
wine_of() { # the Wine that runs an architecture's programs, as its build tree has it (none before it is made)
  [ -f "build-windows-$1/CMakeCache.txt" ] || return 0
  sed -n 's/^KVOTLA_WINE:FILEPATH=//p' "build-windows-$1/CMakeCache.txt"
}

# The tests' home: new, with nothing in it. Wine keeps its Windows there too (a prefix for each
# architecture), asks for no Mono or Gecko, and its servers (and the 32-bit machine, where one
# runs) have ended before the home goes. It runs as the EXIT trap, under set -e: nothing in it
# may fail before the home is removed (a tree not built yet has no Wine; each home is gigabytes).
tests_home=""
new_tests_home() {
  remove_tests_home
  tests_home=$(mktemp -d "${TMPDIR:-/tmp}/kvotla-tests-home.XXXXXX")
}
remove_tests_home() {
  [ -n "$tests_home" ] || return 0
  local architecture wine wineserver prefix
  for architecture in "${windows_architectures[@]}"; do
    wine=$(wine_of "$architecture")
    [ -n "$wine" ] || continue
    wineserver=$(wineserver_of "$wine")
    # The console tests' prefix, and those beside it of the window's tests (wine-x64-sessions, ...).
    for prefix in "$tests_home/wine-$architecture" "$tests_home/wine-$architecture"-*; do
      [ -d "$prefix" ] || continue
      WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
      WINEPREFIX=$prefix "$wineserver" -w 2>/dev/null || true
    done
  done
  bash testing/x86-machine/machine.sh stop || true
  rm -rf "$tests_home"
  tests_home=""
}
# The 32-bit tests that run beside the rest (below), ended with all they started.
beside_pid="" beside_log=""
end_beside() {
  [ -n "$beside_pid" ] || return 0
  # In this trap, under set -e, a group that would not end must not end it before the home is
  # removed.
  end_group "$beside_pid" || true
  beside_pid=""
}
trap 'end_beside; remove_tests_home' EXIT

# ctest in one build tree, in the tests' home; the Windows tests under Wine, whose console
# tests need no display (the window's tests and the installer's start an X server of their own)
# and join the Wine started for them before.
run_tests() {
  local build=$1
  shift
  local cleared=(-u XDG_CACHE_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME) given=(HOME="$tests_home")
  case $build in
    build-windows-*)
      cleared+=(-u DISPLAY -u WAYLAND_DISPLAY)
      given+=(WINEPREFIX="$tests_home/wine-${build#build-windows-}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=")
      env "${cleared[@]}" "${given[@]}" bash -c '. testing/wine/wine_prefix.sh && start_wine_server "$1"' _ \
          "$(wine_of "${build#build-windows-}")" ;;
  esac
  env "${cleared[@]}" "${given[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
}

build_ordinary() {
  cmake --preset default -Wno-dev >/dev/null
  cmake --build --preset default -j "$jobs"
}
build_sanitizer() {
  cmake --preset sanitize -Wno-dev >/dev/null
  cmake --build --preset sanitize -j "$jobs"
}
build_windows() {
  cmake --preset "windows-$1" -Wno-dev >/dev/null
  cmake --build --preset "windows-$1" -j "$jobs"
}
# Where 32-bit programs run emulated, the machine and its Wine's prefix template are made before
# the tests, once (a few minutes the first time; a check of a few seconds after).
make_x86_machine() {
  runs_32_bit_code || bash testing/x86-machine/machine.sh make
}
build_web() {
  cmake --preset web -Wno-dev >/dev/null
  cmake --build --preset web -j "$jobs"
}

# Builds a tree from its preset.
build_tree() {
  case $1 in
    build) build_ordinary ;;
    build-sanitize) build_sanitizer ;;
    build-windows-*) build_windows "${1#build-windows-}" ;;
    build-web) build_web ;;
  esac
}

if [ "$repeat" -gt 0 ]; then
  for build in "${selected[@]}"; do build_tree "$build"; done
  ! selected build-windows-x86 || make_x86_machine
  failed_runs=()
  for run in $(seq "$repeat"); do
    new_tests_home
    echo "== run $run of $repeat, the tests that talk to outside programs, in a new home ($tests_home)"
    failed=()
    for build in "${selected[@]}"; do
      log=$(mktemp)
      if ! run_tests "$build" -L outside "$@" 2>&1 | tee "$log"; then
        failed+=("$build: $(sed -n 's/^[[:space:]]*[0-9]* - \(.*\)$/\1/p' "$log" | tr '\n' ' ')")
      fi
      rm -f "$log"
    done
    if [ ${#failed[@]} -gt 0 ]; then
      failed_runs+=("run $run: ${failed[*]}")
      printf '== run %s of %s FAILED: %s\n' "$run" "$repeat" "${failed[*]}"
    fi
  done
  remove_tests_home
  if [ ${#failed_runs[@]} -gt 0 ]; then
    echo "== ${#failed_runs[@]} of $repeat runs failed:"
    printf '   %s\n' "${failed_runs[@]}"
    exit 1
  fi
  echo "== all $repeat runs passed"
  exit 0
fi

new_tests_home

# The 32-bit Windows tree's tests run beside the trees after it and the release: where its
# programs run emulated they are the longest part by far (the soak's 5,000 events take 15 to 20
# minutes), and each of its machines is one emulated processor. They start once the Linux trees
# are done, whose real-desktop tiers each run alone on a quiet machine (Qt 6.4's Wayland plugin
# aborted once in its window's teardown with the 32-bit tests beside it on 2 cores), and at a
# lower priority, so that what runs in the foreground keeps its pace. Their output comes at the
# end, whole. Job control makes them a process group of their own, so that a run that stops
# early ends all of them before the home goes.
beside=no
[ ${#selected[@]} -eq 1 ] || ! selected build-windows-x86 || beside=yes
start_beside() {
  echo "== build-windows-x86 at $(elapsed) (its tests run beside what follows; their output at the end)"
  build_tree build-windows-x86
  beside_log=$(mktemp)
  set -m
  (renice -n 10 -p "$BASHPID" >/dev/null && make_x86_machine && run_tests build-windows-x86 "$@") >"$beside_log" 2>&1 &
  beside_pid=$!
  set +m
}

for build in "${selected[@]}"; do
  case $build in
    build|build-sanitize) ;;
    build-windows-x86) [ "$beside" = yes ] && continue ;;
    # The first tree after the Linux ones starts the 32-bit tests beside it.
    *) [ "$beside" = yes ] && [ -z "$beside_log" ] && start_beside "$@" ;;
  esac
  echo "== $build at $(elapsed)"
  build_tree "$build"
  [ "$build" = build-windows-x86 ] && make_x86_machine
  run_tests "$build" "$@"
done

# The release: made twice from the commit (HEAD, as committed), by two users at two paths with
# another umask, locale and time zone, and compared byte for byte.
if [ "$release" = yes ]; then
  echo "== release, made twice and compared, at $(elapsed)"
  bash scripts/check_release.sh
fi

if [ -n "$beside_pid" ]; then
  echo "== build-windows-x86's tests, waited for from $(elapsed)"
  if wait "$beside_pid"; then status=0; else status=$?; fi
  echo "   they had ended by $(elapsed)"
  beside_pid=""
  cat "$beside_log"
  rm -f "$beside_log"
  [ "$status" -eq 0 ] || exit "$status"
fi
