#pragma once

// Text in a code page of Windows: the record file's (the ANSI code page) and
// what a reader of vestropa-config's pipes and files expects (see
// standard_text_win32.h). Windows builds only.

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of code page `codePage` for `text` (UTF-16) in `bytes`. False
// when the code page has no character for one of the text's, a lone
// surrogate included: then `lacking` is where the first such character
// starts in `text`, and `bytes` holds the bytes of the text before it. A
// look-alike ("O" for "Ω", as Windows' best fit has it) is never taken.
bool CodePageTextOf(std::wstring_view text, unsigned codePage, std::string* bytes, std::size_t* lacking);
