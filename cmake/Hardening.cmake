# The hardening Debian builds its own packages with: stack protector, fortified library
# calls, full RELRO and immediate binding (PIE is the compiler's default there). The flags
# come from dpkg-buildflags with every hardening feature on, so a plain build, and the
# package made from it, are hardened exactly as Debian would harden them.
# Not for the sanitizer build: ASan and _FORTIFY_SOURCE check the same calls and clash.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  # Debian's default optimisation and debug flags would override the build type's.
  string(REGEX REPLACE "(^| )-(O[0-9s]|g)( |$)" " " flags "${flags}")
  if(kind STREQUAL "LDFLAGS")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " ${flags}")
  else()
    string(APPEND CMAKE_CXX_FLAGS " ${flags}")
  endif()
endforeach()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
