#pragma once

// The seam's texts are WTF-8 (see wtf8.h); the system's W functions take
// and give UTF-16. Windows builds only.

#include <cstddef>
#include <string>

// The UTF-16 of `text` for a W function. False when `text` is no WTF-8: no
// file or program can have that name, so there is nothing to ask for.
bool WidenText(const char* text, std::wstring* wide);

// The WTF-8 of `length` UTF-16 units the system gave.
std::string NarrowText(const wchar_t* text, std::size_t length);

// The WTF-8 of the argument vector `argv[0..argc-1]` that the C runtime
// split from the wide command line (wmain), with argv[argc] null, in one
// block of memory that stays for the life of the process. Null when there
// is no memory for it.
char** NarrowArguments(int argc, const wchar_t* const argv[]);
