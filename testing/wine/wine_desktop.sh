# Shared by the scripts that run Windows programs under Wine (sourced, not run): Wine's
# environment for the build tree in $build, its prefix made by the Wine in $wine, and
# session.sh's functions for the desktop it needs, which each script starts with
# `start_x openbox`. A window manager, as any desktop has: without one, Wine waits about two
# seconds for each window it activates.
# Wine keeps its Windows in WINEPREFIX (the build tree's wine/ by default), asks for no Mono
# or Gecko, and says nothing of its own unless WINEDEBUG asks. Screenshots and logs go to
# $artifacts (the build tree's wine-artifacts/ by default).
# With KVOTLA_WINE_OWN_PREFIX=NAME the session has a prefix of its own beside that one
# (WINEPREFIX-NAME), and so a Wine server of its own: ending it (below) ends nobody else's
# programs, and sessions with different names can run at the same time.
: "${build:?set build to the build tree first}"
: "${wine:?set wine to the Wine program first}"
export WINEPREFIX=${WINEPREFIX:-$build/wine}
if [ -n "${KVOTLA_WINE_OWN_PREFIX:-}" ]; then
  WINEPREFIX=${WINEPREFIX%/}-$KVOTLA_WINE_OWN_PREFIX
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
unset WAYLAND_DISPLAY
. "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
# The 32-bit machine runs a program about ten times slower than a processor does: the waits
# for its windows allow for it there.
case $wine in
  */x86-machine/wine)
    . "$(dirname "${BASH_SOURCE[0]}")/../x86-machine/common.sh"
    KVOTLA_TEST_TIME_SCALE=$(time_scale_32_bit)
    export KVOTLA_TEST_TIME_SCALE ;;
esac
make_wine_prefix "$wine"
artifacts=${artifacts:-$build/wine-artifacts}
# Wine's server for the prefix outlives the programs by a few seconds, and with it the desktop
# it made on the X server of the session before (an uninstaller can keep it longer): a program
# started now would join that desktop on a server that is gone. End it first. A session then
# boots its own once its X server is up (boot_wine_server), and ends it as it ends.
end_wine_server "$wine"
. "$(dirname "${BASH_SOURCE[0]}")/../desktop/session.sh"
