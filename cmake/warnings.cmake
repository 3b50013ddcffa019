# Warnings for the project's own targets (not for third-party code such as
# GoogleTest): link `vestropa_warnings` to take them.
add_library(vestropa_warnings INTERFACE)
if(MSVC)
  target_compile_options(vestropa_warnings INTERFACE /W4 $<$<BOOL:${VESTROPA_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(vestropa_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wcast-qual
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    $<$<BOOL:${VESTROPA_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
