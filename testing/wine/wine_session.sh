#!/usr/bin/env bash
# Runs a Windows program under Wine on a private X server (Xvfb with openbox), and ends with
# the program's status. Wine's setup: wine_desktop.sh.
#   wine_session.sh WINE PROGRAM.exe [ARGUMENTS...]
# With KVOTLA_WINE_DPI set, Windows' screen resolution is set to it for this run (and put
# back to 96 after). With KVOTLA_WINE_COLOURS=high-contrast-black, the system's colours are
# Windows' High Contrast Black for this run, with high contrast on, as the user who chose them
# has them when a program starts (and the prefix's own are put back after).
set -uo pipefail
wine=$1
shift
# The build tree the program is in: the nearest folder above it with a CMake cache.
build=$(cd "$(dirname "$1")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done && pwd)
. "$(dirname "$0")/wine_desktop.sh"
start_x openbox
dpi_key='HKCU\Control Panel\Desktop'
colours_key='HKCU\Control Panel\Colors'
contrast_key='HKCU\Control Panel\Accessibility\HighContrast'
kept_colours="$artifacts/colours-before.reg"
# High Contrast Black, by the names Windows keeps the system colours under.
high_contrast_black=(Window "0 0 0" WindowText "255 255 255" ButtonFace "0 0 0" ButtonText "255 255 255"
                     Hilight "26 235 255" HilightText "0 0 0" GrayText "63 242 63" WindowFrame "255 255 255"
                     ButtonShadow "255 255 255" ButtonHilight "255 255 255" ButtonDkShadow "255 255 255"
                     ButtonLight "255 255 255")
settings=no
# What this run changed is put back however it ends (a failed step ends it at once): the
# prefix is shared by the session tests that follow.
put_back() {
  [ -n "${KVOTLA_WINE_DPI:-}" ] && "$wine" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  if [ -n "${KVOTLA_WINE_COLOURS:-}" ] && [ -s "$kept_colours" ]; then
    "$wine" reg delete "$colours_key" /f >/dev/null 2>&1
    "$wine" reg import "$(winepath_of "$kept_colours")" >/dev/null 2>&1
    "$wine" reg delete "$contrast_key" /v Flags /f >/dev/null 2>&1
    rm -f "$kept_colours"
  fi
  end_wine_server "$wine"
}
trap put_back EXIT
boot_wine_server "$wine" || fail "Wine's server for $WINEPREFIX did not start and boot"
# A file of ours as Wine names it (its Z: drive is the whole file system).
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }
# One try each, on the session's server, booted above.
if [ -n "${KVOTLA_WINE_DPI:-}" ]; then
  "$wine" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$KVOTLA_WINE_DPI" /f >"$artifacts/reg.log" 2>&1 ||
    fail "could not set the resolution to $KVOTLA_WINE_DPI dpi: $(tail -3 "$artifacts/reg.log")"
  settings=yes
fi
case ${KVOTLA_WINE_COLOURS:-} in
  '') ;;
  high-contrast-black)
    rm -f "$kept_colours"
    "$wine" reg export "$colours_key" "$(winepath_of "$kept_colours")" /y >"$artifacts/reg.log" 2>&1 ||
      fail "could not keep the prefix's colours: $(tail -3 "$artifacts/reg.log")"
    # One import, as the settings write them together.
    {
      printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n' "${colours_key/HKCU/HKEY_CURRENT_USER}"
      for ((i = 0; i < ${#high_contrast_black[@]}; i += 2)); do
        printf '"%s"="%s"\r\n' "${high_contrast_black[i]}" "${high_contrast_black[i + 1]}"
      done
      printf '\r\n[%s]\r\n"Flags"="127"\r\n' "${contrast_key/HKCU/HKEY_CURRENT_USER}"
    } >"$artifacts/high-contrast-black.reg"
    "$wine" reg import "$(winepath_of "$artifacts/high-contrast-black.reg")" >"$artifacts/reg.log" 2>&1 ||
      fail "could not set High Contrast Black: $(tail -3 "$artifacts/reg.log")"
    settings=yes ;;
  *) fail "KVOTLA_WINE_COLOURS is high-contrast-black or nothing, not $KVOTLA_WINE_COLOURS" ;;
esac
if [ "$settings" = yes ]; then
  # As after a user's change and a new session: the desktop that reg's server started read
  # the settings before the change, and keeps them for the session (Wine 10's kept the monitors'
  # resolution: a program had its window at 96 dpi and the system at 144, which on Windows is
  # the time between the change and the next sign-in).
  end_wine_server "$wine"
  boot_wine_server "$wine" || fail "Wine's server for $WINEPREFIX did not start and boot again"
fi
"$wine" "$@"
status=$?
[ $status -eq 0 ] || shot "failed-$(basename "$1" .exe)"
# Put back while the session's server and its desktop are still up.
trap - EXIT
put_back
stop_x
exit $status
