# Windows with Debian's MinGW-w64 cross compilers, for the architecture in KVOTLA_MINGW_ARCH
# (x86_64 or i686), in their POSIX-threads build (the standard library's std::mutex, which
# GoogleTest needs). Programs are linked with the C++ runtime inside, so that they need only
# Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KVOTLA_MINGW_ARCH})
set(CMAKE_C_COMPILER ${KVOTLA_MINGW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${KVOTLA_MINGW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${KVOTLA_MINGW_ARCH}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KVOTLA_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The oldest Windows the programs run on, Windows 7 SP1 (version 6.1), as their PE header's
# minimum: an older Windows refuses them as "not a valid application" rather than failing on a
# missing import. Every function they import exists there: packaging/windows/oldest_windows_imports.txt.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
       " -Wl,--major-os-version,6,--minor-os-version,1,--major-subsystem-version,6,--minor-subsystem-version,1")
