# SPDX-License-Identifier: MIT
# Tests that run Windows programs under Wine, all in one Wine prefix per test run.
#
#   include(<path>/tests/wine/Wine.cmake)
#   trajectory_add_wine_test(NAME <name> COMMAND <target | program.exe | command> [<arg>...]
#                            [DISPLAY] [ENVIRONMENT <var>=<value>...] [TIMEOUT <seconds>]
#                            [WORKING_DIRECTORY <dir>])
#
# The fixture "wine_prefix" makes a fresh 32-bit prefix in the build tree before the first such
# test of a ctest run and stops its wineserver and removes it after the last; "wine_display"
# (required by DISPLAY tests only) runs a private Xvfb meanwhile. The command runs through
# tests/wine/run.sh: an executable target or an .exe under Wine, any other command (a Python
# driver, say) as it stands. The test sees:
#   WINEPREFIX                the run's prefix, never ~/.wine
#   WINEARCH, WINEDEBUG,      win32; -all; no Mono, no Gecko, no menu entries in the home folder
#   WINEDLLOVERRIDES
#   WINE, WINESERVER          the Wine loader and server to use
#   DISPLAY                   the run's Xvfb when the run has one (so in every DISPLAY test),
#                             unset otherwise: never the user's display
#   TRAJECTORY_WINE_RUN       the run's folder: the prefix, the logs of Wine and Xvfb
#   TRAJECTORY_WINE_RUN_EXE   run.sh: "$TRAJECTORY_WINE_RUN_EXE" program.exe <arg>... runs a
#                             program in the prefix and passes on its output and exit status
#                             (a driver that starts programs itself should use it: see run.sh)
# plus the ENVIRONMENT given. Further properties can be set with set_tests_properties.
include_guard(GLOBAL)

find_program(TRAJECTORY_WINE wine REQUIRED)
find_program(TRAJECTORY_WINESERVER wineserver REQUIRED)

set(TRAJECTORY_WINE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TRAJECTORY_WINE_RUN_DIR ${CMAKE_BINARY_DIR}/wine-run)
set(_trajectory_wine_env
    "TRAJECTORY_WINE_RUN=${TRAJECTORY_WINE_RUN_DIR}"
    "WINE=${TRAJECTORY_WINE}"
    "WINESERVER=${TRAJECTORY_WINESERVER}")

add_test(NAME wine_prefix_setup
         COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/prefix.sh setup ${TRAJECTORY_WINE_RUN_DIR})
add_test(NAME wine_prefix_cleanup
         COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/prefix.sh cleanup ${TRAJECTORY_WINE_RUN_DIR})
add_test(NAME wine_display_setup
         COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/prefix.sh display-setup ${TRAJECTORY_WINE_RUN_DIR})
add_test(NAME wine_display_cleanup
         COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/prefix.sh display-cleanup ${TRAJECTORY_WINE_RUN_DIR})
# When a run has both, the prefix is made on the display and stopped before it.
set_tests_properties(wine_prefix_setup PROPERTIES
  FIXTURES_SETUP wine_prefix DEPENDS wine_display_setup TIMEOUT 300
  ENVIRONMENT "${_trajectory_wine_env}" LABELS wine)
set_tests_properties(wine_prefix_cleanup PROPERTIES
  FIXTURES_CLEANUP wine_prefix TIMEOUT 120 ENVIRONMENT "${_trajectory_wine_env}" LABELS wine)
set_tests_properties(wine_display_setup PROPERTIES
  FIXTURES_SETUP wine_display TIMEOUT 60 LABELS wine)
set_tests_properties(wine_display_cleanup PROPERTIES
  FIXTURES_CLEANUP wine_display DEPENDS wine_prefix_cleanup TIMEOUT 60 LABELS wine)

function(trajectory_add_wine_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "DISPLAY" "NAME;TIMEOUT;WORKING_DIRECTORY"
                        "COMMAND;ENVIRONMENT")
  if(NOT arg_NAME OR NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "trajectory_add_wine_test(NAME <name> COMMAND <command> [<arg>...] "
                        "[DISPLAY] [ENVIRONMENT ...] [TIMEOUT ...] [WORKING_DIRECTORY ...]): "
                        "got ${ARGN}")
  endif()
  list(POP_FRONT arg_COMMAND program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  set(fixtures wine_prefix)
  if(arg_DISPLAY)
    find_program(TRAJECTORY_XVFB Xvfb REQUIRED)
    list(APPEND fixtures wine_display)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set(dir)
  if(arg_WORKING_DIRECTORY)
    set(dir WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  endif()
  add_test(NAME ${arg_NAME} ${dir}
           COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/run.sh ${program} ${arg_COMMAND})
  set_tests_properties(${arg_NAME} PROPERTIES
    FIXTURES_REQUIRED "${fixtures}" TIMEOUT ${arg_TIMEOUT} LABELS wine
    ENVIRONMENT "${_trajectory_wine_env};${arg_ENVIRONMENT}")
endfunction()
