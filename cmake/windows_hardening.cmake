# The Windows programs hardened as Windows expects: a stack protector (its
# support library, libssp, comes with mingw-w64 and is linked statically)
# and the checked string and memory functions of _FORTIFY_SOURCE where the
# optimiser runs; an address space layout that Windows randomises
# (relocations kept, high entropy on x64), no execution from data pages,
# and no compatibility shims for terminal servers. The 32-bit programs do
# not claim NO_SEH: the C runtime's exception handling is not shown to
# register no structured exception handler.
add_compile_options(-fstack-protector-strong)
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_link_options(-fstack-protector-strong LINKER:--dynamicbase LINKER:--nxcompat LINKER:--tsaware)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_link_options(LINKER:--high-entropy-va)
endif()
