# The widget layer's backend, decided here once for the whole tree by the system it is built
# for; everything that differs by backend branches on KVOTLA_BACKEND:
#   win32  Windows (MinGW-w64), over the Win32 API; its tests run under Wine
#   web    Emscripten, over the page's DOM; its tests run in each browser engine
#   qt     anything else (Linux), over Qt 6 Widgets; its tests run offscreen
if(WIN32)
  set(KVOTLA_BACKEND win32)
elseif(EMSCRIPTEN)
  set(KVOTLA_BACKEND web)
else()
  set(KVOTLA_BACKEND qt)
endif()

# Every Qt test that makes widgets runs on the offscreen platform: no display needed.
set(KVOTLA_GUI_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# A table of GoogleTest rows over vcl/testing.h as a test of this tree's backend: offscreen
# (qt), under Wine on an X server of its own, in the Wine sessions' prefix (win32), or in each
# browser engine as NAME_chromium, NAME_firefox and NAME_webkit (web).
#   kvotla_add_table_test(NAME TARGET [ARGS program arguments...] [ENVIRONMENT entries...])
function(kvotla_add_table_test name target)
  cmake_parse_arguments(PARSE_ARGV 2 table "" "" "ARGS;ENVIRONMENT")
  if(KVOTLA_BACKEND STREQUAL win32)
    add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/testing/wine/wine_session.sh ${KVOTLA_WINE}
                                  $<TARGET_FILE:${target}> ${table_ARGS})
    math(EXPR limit "300 * ${KVOTLA_TEST_TIME_SCALE}")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${limit})
    if(table_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${table_ENVIRONMENT}")
    endif()
    kvotla_wine_session_tests(${name})
  elseif(KVOTLA_BACKEND STREQUAL web)
    kvotla_add_browser_test(${name} ${target} ARGS ${table_ARGS})
  else()
    add_test(NAME ${name} COMMAND ${target} ${table_ARGS})
    set(environment ${KVOTLA_GUI_TEST_ENVIRONMENT} ${table_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
endfunction()
