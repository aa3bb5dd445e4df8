#!/usr/bin/env bash
# How ctest starts a Windows console program (the arithmetic's tests, the corpus replay, and
# the listing of the tests) under Wine; ends with the program's status:
#   wine_console.sh WINE PROGRAM.exe [ARGUMENTS...]
# Several of them start at once, and the first one may find no prefix yet. Wine's prefix is
# made once, under a lock, and its server has ended before any program runs in it: two Wines
# making it together leave one of them looking for a server that the other has moved, and a
# program started while a new prefix's server was still settling once ended at once, without
# a word, before it had run. A program that runs always says something (GoogleTest's banner,
# the replay's count), so a silent failure is Wine's own, and is said so.
set -uo pipefail
wine=$1
shift
prefix=${WINEPREFIX:-$HOME/.wine}
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      # The new prefix's server ends once it has written everything down: no program starts
      # while it is still settling.
      WINEPREFIX=$prefix wineserver -w 2>/dev/null
    fi
  ) 9>"$prefix.lock"
fi

said=$(mktemp -d)
trap 'rm -rf "$said"' EXIT
"$wine" "$@" >"$said/out" 2>"$said/err"
status=$?
cat "$said/out"
cat "$said/err" >&2
if [ $status -ne 0 ] && [ ! -s "$said/out" ] && [ ! -s "$said/err" ]; then
  echo "Wine ended with status $status before $(basename "$1") had run" >&2
fi
exit $status
