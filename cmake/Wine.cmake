# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows programs of a cross build under Wine wherever CMake runs
# them (test discovery, CTest), through <build>/wine-run, which keeps a Wine
# prefix of the build's own in <build>/wine.
find_program(QUIRINDO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUIRINDO_WINE64 NAMES wine64)
if(NOT QUIRINDO_WINE64)
    message(STATUS "No wine64: the Windows tests are built but not run")
    return()
endif()
set(QUIRINDO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
set(QUIRINDO_DISCOVERY_TIMEOUT 120)

# The Wine server is started once for the whole test run, before the first
# test, and the run waits until it is ready (a program has run in the
# prefix); it is stopped after the last. Every test of ours needs it.
add_test(NAME wine_start COMMAND ${CMAKE_BINARY_DIR}/wine-run --start)
add_test(NAME wine_stop COMMAND ${CMAKE_BINARY_DIR}/wine-run --stop)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
list(APPEND QUIRINDO_TEST_PROPERTIES FIXTURES_REQUIRED wine)
