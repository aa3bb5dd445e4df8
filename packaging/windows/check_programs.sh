#!/usr/bin/env bash
# Every Windows program of a build tree as a user on Windows 7 SP1 needs it
# (packaging/check_windows_binary.sh on each): the program, with its version, and every other
# one it builds (the tests, the benchmarks, the fuzz replay), each in the tree's format.
#   check_programs.sh BUILD_DIR PE32|PE32+ VERSION
set -euo pipefail
build=$1
format=$2
version=$3
check=$(dirname "$0")/../check_windows_binary.sh
bash "$check" "$build/ui/kvotla.exe" "$format" "$version"
checked=1
# Each folder holds programs: one that holds none leaves its pattern, which fails the check.
for program in "$build"/{ui/tests,vcl/tests,fraction/tests,fuzz,bench/windows}/*.exe; do
  bash "$check" "$program" "$format"
  checked=$((checked + 1))
done
echo "   $checked programs checked"
