#!/usr/bin/env bash
# The one way the tests and the benchmarks start an X server: Xvfb on a display of its own
# choosing, which it writes to file descriptor 3 once it takes connections.
#   bash testing/desktop/xvfb.sh [WIDTHxHEIGHT] 3>FILE &     (1024x768 unless given)
# It becomes the server (exec), so the process started is the one to end.
#   -noreset     by default the server resets whenever its last client leaves, and refuses
#                whoever connects during the reset ("unable to open display"): a probe such as
#                xprop, run while a window manager is still loading, was that last client; and
#                a reset loses settings (xset)
#   -nolisten tcp  local clients only (the 32-bit machine reaches it through its socket)
#   -dpi 96      the resolution a Windows or Qt window is designed for
exec Xvfb -displayfd 3 -noreset -screen 0 "${1:-1024x768}x24" -nolisten tcp -dpi 96
