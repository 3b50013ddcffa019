# 32-bit Windows, the shipped target.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VESTROPA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
