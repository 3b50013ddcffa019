# Shared part of the mingw-w64 cross toolchains. The including file sets
# VESTROPA_MINGW_TRIPLET (i686-w64-mingw32 or x86_64-w64-mingw32) first.
set(CMAKE_SYSTEM_NAME Windows)

# The thread model of the compilers' C++ runtime. The shipped programs take
# the win32 one (VESTROPA_MINGW_THREADS=win32, the packaging presets): the
# POSIX-thread runtime would bring in a thread library they do not use, and
# with it imports such as SuspendThread, SetThreadContext and OpenProcess.
# The test builds take the -posix compilers, whose runtime has std::thread,
# which the tests use.
if(NOT VESTROPA_MINGW_THREADS)
  set(VESTROPA_MINGW_THREADS posix)
endif()
set(CMAKE_C_COMPILER ${VESTROPA_MINGW_TRIPLET}-gcc-${VESTROPA_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${VESTROPA_MINGW_TRIPLET}-g++-${VESTROPA_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${VESTROPA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VESTROPA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into every executable, so VESTROPA.exe runs
# with no DLL beside it: it imports from the system's DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
