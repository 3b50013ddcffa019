#pragma once

// The record file's texts are bytes of the system's ANSI code page on
// Windows (as the product writes them) and bytes as they are on POSIX; text
// inside the system is UTF-8 (WTF-8) on Windows. This turns text the user
// gave into the file's bytes. file_text_posix.cpp or file_text_win32.cpp
// supplies it.

#include <string>

// The file's bytes for `text`. False when the code page has no character
// for one of the text's: best-fit look-alikes are never taken.
bool PlatformInternalToFileText(const std::string& text, std::string* bytes);
