#!/usr/bin/env bash
# Checks a Windows program built here as a user on Windows needs it: the expected format
# (PE32 for 32-bit x86, PE32+ for x64), nothing to install (it imports only DLLs that every
# Windows has), and the oldest Windows it runs on, Windows 7 SP1: its header says so, and every
# function it imports is in windows/oldest_windows_imports.txt with a minimum no newer.
# With a version, also that the program carries it in its version resource (what Windows
# shows in the file's properties).
#   check_windows_binary.sh PROGRAM.exe PE32|PE32+ [VERSION]
set -euo pipefail
program=$1
format=$2
version=${3:-}
fail() { echo "Windows binary check failed: $program: $*" >&2; exit 1; }

description=$(file -b "$program")
[[ $description == "$format executable"* ]] || fail "not a $format executable: $description"

# Windows' own DLLs (oleacc, for screen readers, since Windows 98), and the C runtime that
# every Windows since XP carries.
system='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|ole32|oleaut32|oleacc|advapi32|shlwapi|uxtheme|dwmapi|ws2_32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
# The PE header and import tables, read once.
header=$(objdump -p "$program")
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$header")
[ -n "$imports" ] || fail "no imports could be read"
others=$(grep -vE "$system" <<<"$imports" || true)
[ -z "$others" ] || fail "imports DLLs that Windows does not carry: $others"
# 6.1 is Windows 7: an older Windows refuses the program as not valid for it.
for field in MajorOSystemVersion:6 MinorOSystemVersion:1 MajorSubsystemVersion:6 MinorSubsystemVersion:1; do
  grep -qE "^${field%:*}[[:space:]]+${field#*:}\$" <<<"$header" ||
    fail "its header does not ask for Windows 7 (6.1): $(grep -E 'OSystemVersion|SubsystemVersion' <<<"$header" | tr -s '\t\n' '  ')"
done
list=$(dirname "$0")/windows/oldest_windows_imports.txt
newer=$(awk -v list="$list" '
  BEGIN {
    while ((getline line < list) > 0) {
      if (line ~ /^#/ || line ~ /^[[:space:]]*$/) continue
      split(line, field)
      minimum[field[1] " " field[2]] = field[3]
    }
  }
  # A DLL, then a line for each function imported from it, to a blank line. binutils 2.40
  # (Debian 12) writes "VMA<tab>  HINT  NAME", 2.44 (Debian 13) "VMA  <none>  HINT  NAME": the
  # name is the last field of either.
  /DLL Name:/ { dll = tolower($3); next }
  /^[[:space:]]*$/ { dll = ""; next }
  dll != "" && /^\t[0-9a-f]+[[:space:]]/ {
    name = dll " " $NF
    if (!(name in minimum)) print name " (not in " list ")"
    else if (minimum[name] !~ /^(2000|xp|vista|7)$/) print name " (Windows " minimum[name] ")"
  }' <<<"$header")
[ -z "$newer" ] || fail "imports what Windows 7 may not have: $(tr '\n' ';' <<<"$newer")"
if [ -n "$version" ]; then
  strings -el "$program" | grep -qx "$version" || fail "no version $version in its version resource"
fi
echo "   $(basename "$program"): $format${version:+, version $version}, imports $(tr '\n' ' ' <<<"$imports")"
