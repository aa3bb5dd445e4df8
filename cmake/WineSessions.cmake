# The Windows tests that show windows, each in a Wine session of its own: an X server and a
# window manager (testing/wine/wine_session.sh, packaging/windows/check_installer.sh). A
# session ends its Wine server first, so the sessions keep a Wine prefix apart from the console
# tests' (whose Wine the test command keeps running for them: they join it, not start one).
#   kvotla_wine_session_tests(TEST...)
#       the tests share that prefix, one at a time
#   kvotla_wine_session_test_apart(TEST)
#       the test has a prefix of its own and, where 32-bit programs run emulated, a 32-bit
#       machine of its own (one emulated processor each): it runs beside the others
function(kvotla_wine_session_tests)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK wine_sessions)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT KVOTLA_WINE_OWN_PREFIX=sessions)
endfunction()

function(kvotla_wine_session_test_apart test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
               KVOTLA_WINE_OWN_PREFIX=${test} KVOTLA_X86_INSTANCE=${test})
endfunction()
