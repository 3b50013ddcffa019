# What `cmake --install` puts where. POSIX: the GNU layout under the prefix,
# the launcher in a directory of its own outside the PATH (libexec/vestropa,
# for programs that other programs run): the product starts it from its
# working directory, users never do. Windows: one flat folder, as the
# release archive holds it.
include(GNUInstallDirs)

# The maker's notice, read from the version resource so both say the same.
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/version.rc.in VESTROPA_LEGAL_COPYRIGHT
     REGEX "VALUE \"LegalCopyright\"")
string(REGEX REPLACE ".*\"LegalCopyright\", \"([^\"]*)\".*" "\\1" VESTROPA_LEGAL_COPYRIGHT "${VESTROPA_LEGAL_COPYRIGHT}")
if(NOT VESTROPA_LEGAL_COPYRIGHT MATCHES "^Copyright ")
  message(FATAL_ERROR "resources/version.rc.in: no LegalCopyright value found")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)

# The version alone, for scripts/package.sh.
file(WRITE ${PROJECT_BINARY_DIR}/vestropa-version.txt "${PROJECT_VERSION}\n")

if(WIN32)
  set(launcher_dir .)
  set(tool_dir .)
  set(doc_dir .)
  set(copyright_name copyright.txt)
else()
  set(launcher_dir ${CMAKE_INSTALL_LIBEXECDIR}/vestropa)
  set(tool_dir ${CMAKE_INSTALL_BINDIR})
  set(doc_dir ${CMAKE_INSTALL_DOCDIR})
  set(copyright_name copyright)
endif()

install(TARGETS VESTROPA DESTINATION ${launcher_dir})
install(TARGETS vestropa-config DESTINATION ${tool_dir})
# The documents the README links to, beside it in doc/ wherever it goes, so
# its links hold in the package, the tarball and the Windows archive too.
set(VESTROPA_DOCUMENTS benchmarks building editing json release vestropa-config windows)

if(NOT WIN32)
  install(FILES README.md NEWS.md doc/vestropa-config.schema.json DESTINATION ${doc_dir})
  foreach(document ${VESTROPA_DOCUMENTS})
    install(FILES doc/${document}.md DESTINATION ${doc_dir}/doc)
  endforeach()
  install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${doc_dir} RENAME ${copyright_name})
endif()

if(WIN32)
  # Every text file of the Windows archive has CR LF line ends, made at
  # build time from the sources: vestropa_windows_text(SOURCE NAME) installs
  # SOURCE as NAME; a third argument BOM starts it with the UTF-8 byte order
  # mark.
  set(windows_text_dir ${PROJECT_BINARY_DIR}/windows-text)
  set(windows_texts)
  function(vestropa_windows_text source name)
    set(bom OFF)
    if(ARGV2 STREQUAL "BOM")
      set(bom ON)
    endif()
    add_custom_command(OUTPUT ${windows_text_dir}/${name}
      COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${windows_text_dir}/${name} -DBOM=${bom} -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
      COMMENT "Writing ${name} with CR LF line ends")
    get_filename_component(folder ${name} DIRECTORY)
    install(FILES ${windows_text_dir}/${name} DESTINATION ${doc_dir}/${folder})
    set(windows_texts ${windows_texts} ${windows_text_dir}/${name} PARENT_SCOPE)
  endfunction()

  # How to install, with the archive's own name in it.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(VESTROPA_WINDOWS_BITS 32)
    set(VESTROPA_WINDOWS_ARCH x86)
  else()
    set(VESTROPA_WINDOWS_BITS 64)
    set(VESTROPA_WINDOWS_ARCH x64)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/INSTALL.txt.in ${PROJECT_BINARY_DIR}/INSTALL.txt @ONLY)
  vestropa_windows_text(${PROJECT_BINARY_DIR}/INSTALL.txt INSTALL.txt)
  vestropa_windows_text(${PROJECT_SOURCE_DIR}/README.md README.md)
  vestropa_windows_text(${PROJECT_SOURCE_DIR}/NEWS.md NEWS.md)
  foreach(document ${VESTROPA_DOCUMENTS})
    vestropa_windows_text(${PROJECT_SOURCE_DIR}/doc/${document}.md doc/${document}.md)
  endforeach()
  vestropa_windows_text(${PROJECT_SOURCE_DIR}/doc/vestropa-config.schema.json vestropa-config.schema.json)
  vestropa_windows_text(${PROJECT_BINARY_DIR}/copyright ${copyright_name})
  vestropa_windows_text(${PROJECT_SOURCE_DIR}/samples/product/Files/kalverion.ini sample/Files/kalverion.ini)

  # Windows has no man: the manual pages go along as plain text, in UTF-8
  # with a byte order mark so that every character of the page (the É of an
  # example) is kept and Notepad shows it; ASCII output would drop it with
  # a warning.
  find_program(VESTROPA_GROFF groff)
  if(VESTROPA_GROFF)
    foreach(page VESTROPA vestropa-config)
      set(manual_text ${PROJECT_BINARY_DIR}/${page}.txt)
      # -P-cbou: no overstriking, no escape sequences: text any editor shows.
      # The hyphens and quotes stay ASCII (Debian's man.local), so examples
      # can be pasted. -rwindows=1: the page's Windows words and cmd's
      # examples instead of the POSIX ones.
      add_custom_command(OUTPUT ${manual_text}
        COMMAND ${VESTROPA_GROFF} -ww -rwindows=1 -man -Tutf8 -P-cbou ${PROJECT_SOURCE_DIR}/doc/${page}.1 > ${manual_text}
        DEPENDS ${PROJECT_SOURCE_DIR}/doc/${page}.1
        COMMENT "Formatting the manual page ${page}(1) as text")
      vestropa_windows_text(${manual_text} ${page}.txt BOM)
    endforeach()
  else()
    message(STATUS "groff not found: the manual page is not installed as text")
  endif()
  add_custom_target(vestropa_windows_texts ALL DEPENDS ${windows_texts})
else()
  install(FILES doc/VESTROPA.1 doc/vestropa-config.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES config_tool/vestropa-config.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME vestropa-config)
endif()
