# 32-bit Windows. Its tests run under 32-bit Wine: Debian's own where the kernel runs 32-bit code,
# elsewhere in a 32-bit x86 machine under QEMU's system emulator (testing/x86-machine/).
set(KVOTLA_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Cached as the x64 toolchain's is, for the scripts that read it from a build tree (bench/windows).
get_filename_component(wine ${CMAKE_CURRENT_LIST_DIR}/../../testing/x86-machine/wine ABSOLUTE)
set(KVOTLA_WINE ${wine} CACHE FILEPATH "The Wine that runs the 32-bit Windows programs" FORCE)
# Under emulation a program runs about ten times slower than natively: there the tests' time
# limits allow for it. KVOTLA_X86_EMULATE=1 asks for the machine where the kernel would run the
# programs itself (set it for the tests too); the first configure's choice is kept, so that
# CMake run again by a build without it does not shorten the limits of a tree made for the machine.
set(KVOTLA_X86_EMULATE "$ENV{KVOTLA_X86_EMULATE}" CACHE STRING "1: the tests' limits are the 32-bit machine's")
execute_process(COMMAND env KVOTLA_X86_EMULATE=${KVOTLA_X86_EMULATE}
                        bash -c ". '${CMAKE_CURRENT_LIST_DIR}/../../testing/x86-machine/common.sh' && time_scale_32_bit"
                OUTPUT_VARIABLE KVOTLA_TEST_TIME_SCALE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${CMAKE_CURRENT_LIST_DIR}/wine-tests.cmake)
# Doubles as on 64-bit Windows: MinGW-w64's 32-bit runtime otherwise leaves the x87 unit at its
# 64-bit precision, so that every double result is rounded twice (17.0 / 11.0 computed came out
# an ulp off the constant, and a value compared unequal to itself once stored). CRT_fp8.o makes
# the start-up set 53-bit precision, as Microsoft's runtime does, and keeps any x86 processor.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " ${CMAKE_FIND_ROOT_PATH}/lib/CRT_fp8.o")
