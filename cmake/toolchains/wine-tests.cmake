# The Windows tests' Wine, KVOTLA_WINE (its wineserver beside it). What ctest runs by itself goes
# through testing/wine/wine_console.sh (it makes Wine's prefix once, and says when Wine failed before the
# program ran); the window's tests and the installer's run KVOTLA_WINE on an X server of their own.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../../testing/wine/wine_console.sh ${KVOTLA_WINE})
