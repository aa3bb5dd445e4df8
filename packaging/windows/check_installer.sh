#!/usr/bin/env bash
# The installer as a Windows user meets it, under Wine on a private X server with openbox:
# refused on a Windows older than 7 SP1 (Wine told to be Vista), then, on Windows 7 SP1 (the
# oldest supported), a silent install for the current user (no administrator), the installed program started
# from where the Start menu entry points and closed as a user closes it, and a silent
# uninstall that leaves nothing behind.
#   check_installer.sh WINE BUILD_DIR
# The installer is the one the tree's windows_packages test made in its package/ (ctest runs
# that test first). Wine's setup: testing/wine/wine_desktop.sh.
set -uo pipefail
wine=$1
build=$(cd "$2" && pwd)
artifacts=$build/wine-artifacts/installer
. "$(dirname "$0")/../../testing/wine/wine_desktop.sh"

installer=$(ls "$build"/package/kvotla-*.exe 2>/dev/null | head -n 1)
[ -n "$installer" ] || fail "no installer in $build/package: the windows_packages test makes it"

start_x openbox
trap 'end_wine_server "$wine"' EXIT
boot_wine_server "$wine" || fail "Wine's server for $WINEPREFIX did not start and boot"
user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData 2>/dev/null | grep -v /Public/ | head -n 1)
[ -n "$user_dir" ] || fail "Wine made no user profile"
program_dir="$user_dir/Local/Programs/Kvotla"
shortcut="$user_dir/Roaming/Microsoft/Windows/Start Menu/Programs/Kvotla.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kvotla'
rm -rf "$program_dir" "$shortcut" # what an interrupted run may have left

# The Windows that Wine reports to the installer alone, as winecfg sets it for one program: the
# installer asks the system itself, and nothing else in the prefix is told another version.
wine_version() {
  "$wine" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$installer")" /v Version /d "$1" /f >/dev/null 2>&1 ||
    fail "could not make Wine report $1 to the installer"
}
wine_version vista
"$wine" "$installer" /S
status=$?
[ $status -ne 0 ] || fail "the installer did not refuse Windows Vista (status 0)"
[ ! -e "$program_dir" ] || fail "refused on Windows Vista, it still installed into $program_dir"
echo "   refused on Windows Vista (status $status), nothing installed"
wine_version win7

"$wine" "$installer" /S || fail "the silent install failed with status $?"
[ -f "$program_dir/kvotla.exe" ] || fail "no kvotla.exe in $program_dir"
[ -f "$program_dir/LICENSE.txt" ] || fail "no licence beside the program"
[ -f "$shortcut" ] || fail "no Start menu entry"
"$wine" reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe' ||
  fail "the program is not listed under installed programs"
echo "   installed for the current user in $(basename "$(dirname "$program_dir")")/Kvotla, with a Start menu entry"

"$wine" "$program_dir/kvotla.exe" &
pid=$!
id=$(wait_window "ДЕЛИТЕЛЬ ДРОБЕЙ!" 400) || fail "the installed program showed no window"
wmctrl -c "ДЕЛИТЕЛЬ ДРОБЕЙ!" || fail "the window could not be asked to close"
wait_gone $pid
[ "$ended" = 0 ] || fail "the installed program ended with '$ended' after its window was closed"
echo "   the installed program opened its window and ended when it was closed"

# The uninstaller copies itself away and returns at once; what it removes goes soon after.
# Status 2 from the uninstaller's first process: it could not copy itself into the temporary
# folder or start that copy. Seen once, under load, and not again since; the session's server
# is now up and booted all through (boot_wine_server); what a failure left is kept.
"$wine" "$program_dir/Uninstall.exe" /S
status=$?
if [ $status -ne 0 ]; then
  # Wine's TEMP is C:\users\USER\Temp, beside AppData; the uninstaller's copy goes into a
  # ~nsuN.tmp folder there.
  ls -laR "$(dirname "$user_dir")/Temp" "$program_dir" >"$artifacts/uninstall-failed.txt" 2>&1
  fail "the silent uninstall failed with status $status (the temporary folder and the program's: $artifacts/uninstall-failed.txt)"
fi
for _ in $(seq $((200 * time_scale))); do [ -e "$program_dir" ] || break; sleep 0.1; done
[ ! -e "$program_dir" ] || fail "the uninstaller left $(ls "$program_dir")"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start menu entry"
! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller left the registry entry"
echo "   uninstalled silently: nothing left"
stop_x
