# Shared by the scripts that start Windows programs under Wine (sourced, not run).
#   make_wine_prefix WINE   makes WINEPREFIX (~/.wine if unset) if it is not there yet, and
#                           returns once its server has ended
#   start_wine_server WINE  makes the prefix, and starts its server to stay an hour past its
#                           last program (longer than a build tree's tests take; the test
#                           command ends it with them): a program started meanwhile joins a
#                           Wine that is up (emulated, about 3 s where starting one takes 20).
#                           The window's tests have prefixes of their own (wine_desktop.sh).
#                           The server keeps none of the caller's output open (what it says
#                           goes to WINEPREFIX.server.log): whoever reads that output through
#                           a pipe would wait for the server's hour.
#   boot_wine_server WINE   starts the prefix's server as start_wine_server does, and boots it
#                           (wineboot, its first program) before it returns: a session's
#                           server, up and settled before any of the session's programs runs
#   end_wine_server WINE    ends the prefix's server, with every program in it, and waits
#                           until it has gone
#   wineserver_of WINE      the wineserver of that Wine: the one beside it (/usr/lib/wine/ for
#                           Debian's wine64, testing/x86-machine/ for the 32-bit Wine)
# Tests start at once, and the first ones may find no prefix yet. The prefix is made once,
# under a lock: two Wines making it together leave one of them looking for a server that the
# other has moved. And no program starts while a new prefix's server is still settling: one
# started then once ended at once, without a word, before it had run.
make_wine_prefix() {
  local wine=$1 prefix=${WINEPREFIX:-$HOME/.wine}
  [ -f "$prefix/system.reg" ] && return 0
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1
      # A program that crashes ends, its stack on stderr, where Wine would wait for a click on
      # its crash dialog until the test's time ran out.
      "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      WINEPREFIX=$prefix "$(wineserver_of "$wine")" -w 2>/dev/null
    fi
  ) 9>"$prefix.lock"
}

start_wine_server() {
  local prefix=${WINEPREFIX:-$HOME/.wine}
  make_wine_prefix "$1" && "$(wineserver_of "$1")" -p3600 </dev/null >>"$prefix.server.log" 2>&1
}

# A server that starts with a program boots as that program starts, and a program it starts
# meanwhile may fail to (seen twice, each once on 2 busy cores: `wine reg` said "ShellExecuteEx
# failed: Internal error", its start.exe's CreateProcess of reg.exe having failed; and, likely
# the same, an uninstaller's status 2, which it gives when the copy of itself it starts does
# not). One that stops when its last program has ended (3 s later) may be stopping as the next
# one starts. A session's server is started for it, booted, and ended by it.
boot_wine_server() {
  start_wine_server "$1" && "$1" wineboot --init >/dev/null 2>&1
}

end_wine_server() {
  "$(wineserver_of "$1")" -k 2>/dev/null
  "$(wineserver_of "$1")" -w 2>/dev/null
}

wineserver_of() {
  echo "$(dirname "$1")/wineserver"
}
