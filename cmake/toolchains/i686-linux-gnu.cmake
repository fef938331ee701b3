# SPDX-License-Identifier: MIT
# 32-bit x86 with the host's compiler in -m32 mode; the binaries run natively on x86_64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")

# The kernel's asm headers serve both x86 widths. Debian puts them under the x86_64 folder, and
# the /usr/include/asm link that would find them for -m32 comes with gcc-multilib, which cannot
# be installed beside Debian's cross compilers; a private folder with that one link stands in.
set(_trajectory_asm "${CMAKE_BINARY_DIR}/i686-include")
file(MAKE_DIRECTORY "${_trajectory_asm}")
if(NOT EXISTS "${_trajectory_asm}/asm")
  file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm "${_trajectory_asm}/asm" SYMBOLIC)
endif()
string(APPEND CMAKE_C_FLAGS_INIT " -isystem ${_trajectory_asm}")
string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${_trajectory_asm}")
