#!/usr/bin/env bash
# Runs a Windows program under Wine on a private X server (Xvfb with openbox), and ends with
# the program's status. Wine's setup: wine_desktop.sh.
#   wine_session.sh WINE PROGRAM.exe [ARGUMENTS...]
# With KVOTLA_WINE_DPI set, Windows' screen resolution is set to it for this run (and put
# back to 96 after).
set -uo pipefail
wine=$1
shift
# The build tree the program is in: the nearest folder above it with a CMake cache.
build=$(cd "$(dirname "$1")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done && pwd)
. "$(dirname "$0")/wine_desktop.sh"
start_x openbox
dpi_key='HKCU\Control Panel\Desktop'
if [ -n "${KVOTLA_WINE_DPI:-}" ]; then
  # One try: the prefix is made and its last server has ended (wine_desktop.sh) before this
  # first client starts a fresh server; 150 such starts in a row under load, none refused.
  "$wine" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$KVOTLA_WINE_DPI" /f >"$artifacts/reg.log" 2>&1 ||
    fail "could not set the resolution to $KVOTLA_WINE_DPI dpi: $(tail -3 "$artifacts/reg.log")"
  # As after a user's change of resolution and a new session: the desktop that this reg's
  # server started read the monitors' resolution before the change, and Wine 10 keeps it there
  # for the session (a program would have its window at 96 and the system at 144, which on
  # Windows is the time between the change and the next sign-in).
  "$(wineserver_of "$wine")" -k 2>/dev/null
  "$(wineserver_of "$wine")" -w 2>/dev/null
fi
"$wine" "$@"
status=$?
[ -n "${KVOTLA_WINE_DPI:-}" ] && "$wine" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
[ $status -eq 0 ] || shot "failed-$(basename "$1" .exe)"
stop_x
exit $status
