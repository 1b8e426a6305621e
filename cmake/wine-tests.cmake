# Tests of the Windows build run under Wine, all in one prefix per test run: a CTest fixture makes it
# before the first test that needs it and removes it after the last.
set(VANTREL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_prefix_script ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-prefix.sh)
add_test(NAME wine.prefix.start COMMAND ${wine_prefix_script} start ${VANTREL_WINE_PREFIX})
add_test(NAME wine.prefix.stop COMMAND ${wine_prefix_script} stop ${VANTREL_WINE_PREFIX})
set_tests_properties(wine.prefix.start PROPERTIES FIXTURES_SETUP wine_prefix)
set_tests_properties(wine.prefix.stop PROPERTIES FIXTURES_CLEANUP wine_prefix)

# Registers executable target TARGET as test NAME; CTest runs it through the toolchain's Wine emulator.
function(vantrel_wine_test name target)
  add_test(NAME ${name} COMMAND ${target} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix
    ENVIRONMENT WINEPREFIX=${VANTREL_WINE_PREFIX})
endfunction()
