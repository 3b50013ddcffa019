#pragma once

// The record file's texts are bytes of the system's ANSI code page on
// Windows (as the product writes them) and bytes as they are on POSIX; text
// inside the system is UTF-8 (WTF-8) on Windows. A run may say which
// Windows ANSI code page the file's texts are in instead (--code-page):
// then text the user gives is stored in it, and stored bytes are shown
// from it, on POSIX too (with the C library's iconv). This turns text the
// user gave into the file's bytes and back. file_text_posix.cpp or
// file_text_win32.cpp supplies it; code_pages.cpp the list of code pages.

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The Windows ANSI code pages a file's texts may be in: 874, 932, 936,
// 949, 950, 1250 to 1258, and 65001 (UTF-8, which Windows may take as its
// ANSI code page).
std::span<const unsigned> AnsiCodePages();
bool IsAnsiCodePage(unsigned codePage);

// The code page of the file's texts for the rest of the run (one of
// AnsiCodePages). False with the system's reason when it has no
// conversion for it.
bool PlatformChooseFileCodePage(unsigned codePage, std::string* reason);

// Back to the system's own: the ANSI code page (Windows), bytes as given
// (POSIX).
void PlatformForgetFileCodePage();

// The file's bytes for `text`. False when the code page has no character
// for one of the text's: best-fit look-alikes are never taken (a character
// whose bytes would read back as another is lacking too).
bool PlatformInternalToFileText(const std::string& text, std::string* bytes);

// The file's bytes as text: in the chosen code page, else as the launcher
// reads them (PlatformFileTextToInternal). A byte the chosen code page has
// no character for (in 65001 a byte of no UTF-8 sequence) stays that byte
// on POSIX, no UTF-8 text, so that it shows escaped as bytes of no text do;
// on Windows it is the code page's default character (as Windows reads
// it).
std::string PlatformFileTextToText(std::string_view bytes);

// The bytes PlatformFileTextToText found no character for since the code
// page was chosen, each once, smallest first; empty where none (always on
// Windows).
std::string PlatformUnmappedFileBytes();

// `bytes` as code page `codePage` reads them, whichever is chosen. False
// when the system has no conversion for it.
bool PlatformCodePageToText(unsigned codePage, std::string_view bytes, std::string* text);

// True where the file's texts are stored as the bytes given: POSIX, no
// code page chosen. A Windows launcher reads those bytes in its own ANSI
// code page.
bool PlatformStoresBytesAsGiven();
