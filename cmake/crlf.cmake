# Copies a text file with CR LF line ends, as Windows' Notepad and `type`
# show it:  cmake -DIN=FILE -DOUT=FILE -P crlf.cmake
# A line end that is CR LF already stays one.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
