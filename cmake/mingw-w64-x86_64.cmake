# Cross build for 64-bit Windows with Debian's mingw-w64 compilers, posix-threads variant (it has
# std::thread and std::mutex). Everything is linked statically, so a program needs no DLL beyond the
# system's own. Tests run under Wine through wine-run.sh beside this file.
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#         -DVANTREL_THIRD_PARTY=<prefix of scripts/windows-third-party.sh>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTREL_TARGET_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTREL_TARGET_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTREL_TARGET_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTREL_TARGET_TRIPLE}-windres)

# -static also takes winpthreads in, which -static-libstdc++ alone would leave as a DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Libraries and headers come from the target's own prefix only, never from the build machine's.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTREL_THIRD_PARTY)
if(VANTREL_THIRD_PARTY)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VANTREL_THIRD_PARTY})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
