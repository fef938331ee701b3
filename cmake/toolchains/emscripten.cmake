# SPDX-License-Identifier: MIT
# WebAssembly with Debian's Emscripten (em++ with its own clang and libc++). long double is IEEE
# binary128 there, in software; the calculation's checks accept it. Test programs run under
# Node (Emscripten's platform file makes node the emulator).
#
# em++ runs its JavaScript tools under node, which needs Debian's acorn (in /usr/share/nodejs)
# when this node is not Debian's own build, and em++ itself runs under Debian's python3 (the
# modules it imports are Debian's). Both hold at configure time and, through the launchers, for
# every compile and link.
set(trajectory_em_env NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3)
set(ENV{NODE_PATH} /usr/share/nodejs)
set(ENV{EMSDK_PYTHON} /usr/bin/python3)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_C_COMPILER_LAUNCHER env ${trajectory_em_env})
set(CMAKE_CXX_COMPILER_LAUNCHER env ${trajectory_em_env})
set(CMAKE_C_LINKER_LAUNCHER env ${trajectory_em_env})
set(CMAKE_CXX_LINKER_LAUNCHER env ${trajectory_em_env})

# C++ exceptions carry every error of a press to the guard; Emscripten leaves catching off
# unless asked. They are WebAssembly's own exceptions (Debian's Emscripten ships its libraries
# built so, the "-except" ones; Chromium and Node 18 run them): a try costs nothing until
# something is thrown, where Emscripten's older JavaScript-based kind calls every function
# that may throw through a JavaScript trampoline, which made a press on a 10 MB field take
# seconds. Every program links embind, through which the platform halves below the window (the
# regional format, the log) speak to their host as much as the page does.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions --bind")
