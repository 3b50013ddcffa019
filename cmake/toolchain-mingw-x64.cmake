# 64-bit Windows: the build whose tests run under Wine on this host.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VESTROPA_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
