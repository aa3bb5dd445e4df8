# 64-bit Windows. Its tests run under wine64, which Debian keeps out of PATH.
set(KVOTLA_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
find_program(KVOTLA_WINE64 wine64 PATHS /usr/lib/wine REQUIRED)
# What ctest runs by itself goes through wine_console.sh (it makes Wine's prefix once, and
# starts a program again when Wine failed before it ran); the window's tests and the
# installer's run KVOTLA_WINE64 on an X server of their own.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/wine_console.sh ${KVOTLA_WINE64})
