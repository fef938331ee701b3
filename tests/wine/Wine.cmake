# SPDX-License-Identifier: MIT
# Tests that run Windows programs under Wine, all in one Wine prefix per test run.
#
#   include(<path>/tests/wine/Wine.cmake)
#   trajectory_add_wine_test(NAME <name> COMMAND <target | program.exe | command> [<arg>...]
#                            [DISPLAY] [LOCALE <locale>] [ENVIRONMENT <var>=<value>...]
#                            [TIMEOUT <seconds>] [WORKING_DIRECTORY <dir>])
#
# The fixture "wine_prefix" makes a fresh 32-bit prefix in the build tree before the first such
# test of a ctest run, and stops its wineserver and removes it after the last; "wine_display",
# required by DISPLAY tests only, runs a private Xvfb meanwhile. The command runs through
# tests/wine/run.sh: an executable target or an .exe under Wine, any other command (a Python
# driver, say) as it stands. The test sees:
#   WINEPREFIX                the run's prefix, never ~/.wine
#   WINEARCH, WINEDEBUG,      win32; -all; no Mono, no Gecko, no menu entries in the home folder
#   WINEDLLOVERRIDES
#   WINE, WINESERVER          the Wine loader and server to use
#   DISPLAY                   the run's Xvfb when the run has one (so in every DISPLAY test),
#                             unset otherwise: never the user's display
#   LC_ALL                    the LOCALE given, or TRAJECTORY_WINE_LOCALE (en_US.UTF-8)
#   TRAJECTORY_WINE_RUN       the run's folder: the prefix, the logs of Wine and Xvfb
#   TRAJECTORY_WINE_RUN_EXE   run.sh: "$TRAJECTORY_WINE_RUN_EXE" program.exe <arg>... runs a
#                             program in the prefix and passes on its output and exit status
#                             (a driver that starts programs itself should use it: see run.sh)
# plus the ENVIRONMENT given. Further properties can be set with set_tests_properties.
#
# Wine takes the user's regional format (GetLocaleInfoW) from the Unix locale a program starts
# under and writes it to the prefix's registry, where every program of the prefix reads it; one
# started under another locale rewrites it for all. So a test with a LOCALE other than the
# default runs alone (RUN_SERIAL), and run.sh sets the prefix back to the default after it.
include_guard(GLOBAL)

find_program(TRAJECTORY_WINE wine REQUIRED)
find_program(TRAJECTORY_WINESERVER wineserver REQUIRED)
set(TRAJECTORY_WINE_LOCALE en_US.UTF-8 CACHE STRING "Unix locale that Wine tests start under")

set(TRAJECTORY_WINE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TRAJECTORY_WINE_RUN_DIR ${CMAKE_BINARY_DIR}/wine-run)
set(_trajectory_wine_env
    "TRAJECTORY_WINE_RUN=${TRAJECTORY_WINE_RUN_DIR}"
    "TRAJECTORY_WINE_LOCALE=${TRAJECTORY_WINE_LOCALE}"
    "WINE=${TRAJECTORY_WINE}"
    "WINESERVER=${TRAJECTORY_WINESERVER}")

add_test(NAME wine_prefix_setup
         COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/prefix.sh setup ${TRAJECTORY_WINE_RUN_DIR})
add_test(NAME wine_prefix_cleanup
         COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/prefix.sh cleanup ${TRAJECTORY_WINE_RUN_DIR})
set_tests_properties(wine_prefix_setup PROPERTIES
  FIXTURES_SETUP wine_prefix TIMEOUT 300 LABELS wine
  ENVIRONMENT "${_trajectory_wine_env};LC_ALL=${TRAJECTORY_WINE_LOCALE}")
set_tests_properties(wine_prefix_cleanup PROPERTIES
  FIXTURES_CLEANUP wine_prefix TIMEOUT 120 LABELS wine ENVIRONMENT "${_trajectory_wine_env}")

# The display's set-up and clean-up, added with the first DISPLAY test so that runs without one
# start no Xvfb. The display outlives the prefix, so that no Wine program sees it go.
function(_trajectory_wine_display)
  get_property(added GLOBAL PROPERTY _trajectory_wine_display_added)
  if(added)
    return()
  endif()
  set_property(GLOBAL PROPERTY _trajectory_wine_display_added TRUE)
  find_program(TRAJECTORY_XVFB Xvfb REQUIRED)
  add_test(NAME wine_display_setup
           COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/prefix.sh display-setup ${TRAJECTORY_WINE_RUN_DIR})
  add_test(NAME wine_display_cleanup
           COMMAND /bin/sh ${TRAJECTORY_WINE_DIR}/prefix.sh display-cleanup ${TRAJECTORY_WINE_RUN_DIR})
  set_tests_properties(wine_display_setup PROPERTIES
    FIXTURES_SETUP wine_display TIMEOUT 60 LABELS wine)
  set_tests_properties(wine_display_cleanup PROPERTIES
    FIXTURES_CLEANUP wine_display DEPENDS wine_prefix_cleanup TIMEOUT 60 LABELS wine)
endfunction()

function(trajectory_add_wine_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "DISPLAY" "NAME;LOCALE;TIMEOUT;WORKING_DIRECTORY"
                        "COMMAND;ENVIRONMENT")
  if(NOT arg_NAME OR NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "trajectory_add_wine_test(NAME <name> COMMAND <command> [<arg>...] "
                        "[DISPLAY] [LOCALE ...] [ENVIRONMENT ...] [TIMEOUT ...] "
                        "[WORKING_DIRECTORY ...]): got ${ARGN}")
  endif()
  foreach(variable IN LISTS arg_ENVIRONMENT)
    if(variable MATCHES "^(LC_[A-Z]+|LANG|LANGUAGE)=")
      message(FATAL_ERROR "${arg_NAME}: give the locale as LOCALE, not ${variable}")
    endif()
  endforeach()
  list(POP_FRONT arg_COMMAND program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  set(fixtures wine_prefix)
  if(arg_DISPLAY)
    _trajectory_wine_display()
    list(APPEND fixtures wine_display)
  endif()
  set(locale ${TRAJECTORY_WINE_LOCALE})
  set(serial FALSE)
  if(arg_LOCALE AND NOT arg_LOCALE STREQUAL TRAJECTORY_WINE_LOCALE)
    set(locale ${arg_LOCALE})
    set(serial TRUE)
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
    FIXTURES_REQUIRED "${fixtures}" RUN_SERIAL ${serial} TIMEOUT ${arg_TIMEOUT} LABELS wine
    ENVIRONMENT "${_trajectory_wine_env};LC_ALL=${locale};${arg_ENVIRONMENT}")
  if(arg_DISPLAY)
    # Windows on the one display take the focus and the real X input from each other: one
    # display test at a time.
    set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK wine_display_input)
  endif()
endfunction()
