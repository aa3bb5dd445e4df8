# 64-bit Windows. Its tests run under wine64, which Debian keeps out of PATH.
set(KVOTLA_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
find_program(KVOTLA_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/wine-tests.cmake)
