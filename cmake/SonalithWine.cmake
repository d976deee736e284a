# Running the cross-compiled test programs under Wine (the toolchain file sets
# SONALITH_WINE and makes it the emulator). The tests get a Wine prefix of their
# own in the build tree, made by the fixture test wine_prefix before the first of
# them runs; wine_server_exit waits for the Wine server after the last, so that
# ctest leaves no process behind. Needs no display, no terminal, works as root.
#
# sonalith_wine_test(name): runs test name in that prefix; a no-op without Wine.
set(SONALITH_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
# -all: Wine's own diagnostics would bury the tests' output. mscoree and mshtml
# off: a fresh prefix would otherwise offer to install Mono and Gecko. A UTF-8
# locale: Wine stores Windows file names in the locale's encoding, and under the
# C locale non-ASCII names could not be created at all.
set(SONALITH_WINE_ENVIRONMENT
    "WINEPREFIX=${SONALITH_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml="
    "LC_ALL=C.UTF-8")

function(sonalith_wine_test name)
  if(SONALITH_WINE)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${SONALITH_WINE_ENVIRONMENT}"
                                            FIXTURES_REQUIRED wine TIMEOUT 600)
  endif()
endfunction()

if(SONALITH_WINE)
  get_filename_component(_wine_dir ${SONALITH_WINE} DIRECTORY)
  find_program(SONALITH_WINESERVER NAMES wineserver64 wineserver HINTS ${_wine_dir} REQUIRED)
  add_test(NAME wine_prefix COMMAND ${SONALITH_WINE} wineboot --init)
  add_test(NAME wine_server_exit COMMAND ${SONALITH_WINESERVER} --wait)
  set_tests_properties(wine_prefix wine_server_exit PROPERTIES
                       ENVIRONMENT "${SONALITH_WINE_ENVIRONMENT}" TIMEOUT 300)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_server_exit PROPERTIES FIXTURES_CLEANUP wine)
endif()
