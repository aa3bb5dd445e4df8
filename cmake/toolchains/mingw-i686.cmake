# 32-bit Windows. Built and checked here, never run: this machine's kernel runs no 32-bit
# code, so neither does 32-bit Wine.
set(KVOTLA_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
