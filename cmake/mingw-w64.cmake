# Shared part of the mingw-w64 cross toolchains. The including file sets
# VESTROPA_MINGW_TRIPLET (i686-w64-mingw32 or x86_64-w64-mingw32) first.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix compilers: their C++ runtime has std::thread and friends, which
# GoogleTest needs.
set(CMAKE_C_COMPILER ${VESTROPA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VESTROPA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VESTROPA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VESTROPA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into every executable, so VESTROPA.exe runs
# with no DLL beside it: it imports from the system's DLLs only.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
