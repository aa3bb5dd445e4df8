#!/usr/bin/env bash
# How ctest starts a Windows console program (the arithmetic's tests, the corpus replay, and
# the listing of the tests) under Wine; ends with the program's status:
#   wine_console.sh WINE PROGRAM.exe [ARGUMENTS...]
# Several of them start at once, and the first one may find no prefix yet:
#  - Wine's prefix is made once, under a lock, before any program runs in it; two Wines
#    making it together leave one of them looking for a server that the other has moved.
#  - While Wine's server for a new prefix is still settling, Wine now and then ends at once
#    with a failure and without a word, before the program has run (seen once in CI).
#    A program that runs always says something (GoogleTest's banner, the replay's count),
#    so a silent failure is Wine's own: it is said so and the program started once more.
#    A program's own failure is never tried again.
set -uo pipefail
wine=$1
shift
prefix=${WINEPREFIX:-$HOME/.wine}
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    [ -f "$prefix/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1
  ) 9>"$prefix.lock"
fi

said=$(mktemp -d)
trap 'rm -rf "$said"' EXIT
for try in 1 2; do
  "$wine" "$@" >"$said/out" 2>"$said/err"
  status=$?
  cat "$said/out"
  cat "$said/err" >&2
  if [ $status -eq 0 ] || [ -s "$said/out" ] || [ -s "$said/err" ]; then
    exit $status
  fi
  echo "Wine ended with status $status before $(basename "$1") had run (try $try of 2)" >&2
done
exit $status
