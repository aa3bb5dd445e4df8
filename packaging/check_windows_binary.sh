#!/usr/bin/env bash
# Checks a Windows program built here as a user on Windows needs it: the expected format
# (PE32 for 32-bit x86, PE32+ for x64) and nothing to install: it imports only DLLs that
# every Windows has.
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
imports=$(objdump -p "$program" | awk '/DLL Name:/ {print tolower($3)}')
[ -n "$imports" ] || fail "no imports could be read"
others=$(grep -vE "$system" <<<"$imports" || true)
[ -z "$others" ] || fail "imports DLLs that Windows does not carry: $others"
if [ -n "$version" ]; then
  strings -el "$program" | grep -qx "$version" || fail "no version $version in its version resource"
fi
echo "   $(basename "$program"): $format${version:+, version $version}, imports $(tr '\n' ' ' <<<"$imports")"
