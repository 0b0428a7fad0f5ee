# Cross build for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which std::thread and std::mutex need):
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Executables are linked fully static (libgcc, libstdc++, winpthread), so a
# bare Windows, or Wine, runs them without any DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZORVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZORVIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORVIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORVIK_MINGW_TRIPLE}-windres)

# Libraries and packages come from the MinGW tree (and from prefixes given
# in CMAKE_PREFIX_PATH, such as a GoogleTest built with this file), never
# from the host; programs, such as the emulator, come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ZORVIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The static zlib (libz.a), not its import library and DLL.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and other built programs run under Wine when it is installed.
find_program(ZORVIK_WINE NAMES wine wine64)
if(ZORVIK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZORVIK_WINE})
  set(ZORVIK_TEST_EMULATOR ${ZORVIK_WINE} CACHE STRING "Runs the cross-built tests")
endif()
