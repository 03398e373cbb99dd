# Cross-builds surface.exe for 64-bit Windows with Debian's MinGW-w64 compilers:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The tests run through Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
find_program(SURFACE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
# Wine in a prefix of the build's own, so that the tests touch no one's ~/.wine, and without
# its debugging chatter. In an address space laid out at random, Wine's loader now and then
# finds the place of its shared user data taken and the program never starts ("failed to map
# the shared user data", about once in 5000 starts): setarch -R lays it out the same each time.
if(SURFACE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/setarch -R
      /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all ${SURFACE_WINE})
endif()
