#!/usr/bin/env bash
# How ctest starts a Windows console program (the arithmetic's tests, the corpus replay, and
# the listing of the tests) under Wine; ends with the program's status:
#   wine_console.sh WINE PROGRAM.exe [ARGUMENTS...]
# Wine's prefix is made first (wine_prefix.sh). A program that runs always says something
# (GoogleTest's banner, the replay's count), so a silent failure is Wine's own, and is said so.
set -uo pipefail
wine=$1
shift
. "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
make_wine_prefix "$wine"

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
