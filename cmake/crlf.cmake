# Copies a text file with CR LF line ends, as Windows' Notepad and `type`
# show it:  cmake -DIN=FILE -DOUT=FILE [-DBOM=ON] -P crlf.cmake
# A line end that is CR LF already stays one. BOM=ON starts the copy with
# the UTF-8 byte order mark, for a file in UTF-8 that Notepad and `type`
# would otherwise read in the ANSI code page.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(BOM)
  string(ASCII 239 187 191 bom)
  set(text "${bom}${text}")
endif()
file(WRITE "${OUT}" "${text}")
