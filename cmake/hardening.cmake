# SPDX-License-Identifier: MIT
# Hardening as Debian builds its own packages: the flags that dpkg-buildflags gives with every
# hardening feature on (stack protector, _FORTIFY_SOURCE, format-string checks, -z relro and
# -z now), and position-independent executables. Only those flags are taken: optimisation and
# debug information stay with CMAKE_BUILD_TYPE, so the build types keep their meaning.
#
# Adds the flags to the interface target named by the one argument.
function(trajectory_harden target)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags not found: building without hardening flags")
    return()
  endif()
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${kind} ${flags})
  endforeach()
  unset(ENV{DEB_BUILD_MAINT_OPTIONS})

  set(compile "")
  set(shown "")
  foreach(flag IN LISTS CPPFLAGS CXXFLAGS)
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
      # glibc's checks need an optimised build and warn (an error with -Werror) without one.
      list(APPEND compile "$<$<NOT:$<CONFIG:Debug>>:${flag}>")
      list(APPEND shown "${flag} (not in Debug)")
    elseif(flag MATCHES "^-f(stack-protector|stack-clash-protection|cf-protection)|^-Wformat|^-Werror=format")
      list(APPEND compile ${flag})
      list(APPEND shown ${flag})
    endif()
  endforeach()
  set(link "")
  foreach(flag IN LISTS LDFLAGS)
    if(flag MATCHES "^-Wl,-z,")
      list(APPEND link ${flag})
    endif()
  endforeach()
  target_compile_options(${target} INTERFACE ${compile})
  target_link_options(${target} INTERFACE ${link})

  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)
  list(APPEND shown ${link} -fPIE -pie)
  list(JOIN shown " " shown)
  message(STATUS "Hardening: ${shown}")
endfunction()
