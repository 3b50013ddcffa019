# Release builds whose bytes depend on the sources alone: no build
# directory in the objects, no time stamp in the Windows headers. On in the
# packaging presets; off elsewhere, where debuggers want the real paths.
option(VESTROPA_REPRODUCIBLE_BUILD "Leave build paths and time stamps out of the built files" OFF)

if(VESTROPA_REPRODUCIBLE_BUILD)
  # GCC takes the last matching map: the build directory, which lies
  # inside the source tree in the presets, comes last, so a file of either
  # reads as a path relative to the tree it came from.
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
  if(WIN32)
    # The linker of mingw-w64 writes the link time into the PE header
    # unless told not to; the header then holds 0. (`strip`, as in
    # `cmake --install --strip`, writes a time again: SOURCE_DATE_EPOCH
    # when set, so scripts/package.sh sets it.)
    add_link_options("LINKER:--no-insert-timestamp")
  endif()
endif()
