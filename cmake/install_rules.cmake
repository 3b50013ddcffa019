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
install(FILES README.md DESTINATION ${doc_dir})
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${doc_dir} RENAME ${copyright_name})

if(WIN32)
  # Windows has no man: the manual page goes along as plain text.
  find_program(VESTROPA_GROFF groff)
  if(VESTROPA_GROFF)
    set(manual_text ${PROJECT_BINARY_DIR}/vestropa-config.txt)
    # -P-cbou: no overstriking, no escape sequences: text any editor shows.
    add_custom_command(OUTPUT ${manual_text}
      COMMAND ${VESTROPA_GROFF} -man -Tascii -P-cbou ${PROJECT_SOURCE_DIR}/doc/vestropa-config.1 > ${manual_text}
      DEPENDS ${PROJECT_SOURCE_DIR}/doc/vestropa-config.1
      COMMENT "Formatting the manual page as text")
    add_custom_target(vestropa_manual_text ALL DEPENDS ${manual_text})
    install(FILES ${manual_text} DESTINATION ${doc_dir})
  else()
    message(STATUS "groff not found: the manual page is not installed as text")
  endif()
else()
  install(FILES doc/vestropa-config.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES config_tool/vestropa-config.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME vestropa-config)
endif()
