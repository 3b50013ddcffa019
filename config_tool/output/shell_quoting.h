#pragma once

#include <string>
#include <string_view>

#include "platform/console/platform_conventions.h"

// What vestropa-config shows is text inside the system: arguments and paths
// as UTF-8 (WTF-8 on Windows), and the record file's texts, which are bytes
// that may hold anything (made UTF-8 first where the file's code page is
// known, see display_text.h).

// `text` quoted so that it can be pasted into the system's shell and gives
// the same bytes back:
//   POSIX:   '...'; a ' as '\''; a control character or a byte that is no
//            UTF-8 as $'\xHH', byte by byte.
//   Windows: for cmd, "..."; a " as \^" and a % as ^% between the quoted
//            groups, a group's backslashes before its closing quote doubled
//            ("it's "\^""x"\^" for it's "x"). A control character, a lone
//            surrogate or a byte that is no text cannot be typed on a cmd
//            line: it is named between the quoted pieces, and a note says
//            so ("a" + U+000A + "b" (cannot be typed on a cmd line)).
// Every other byte, "\" included, stands as it is.
// The Windows quoting is for a line typed at cmd's prompt.
std::string QuoteText(std::string_view text);
std::string QuoteTextFor(std::string_view text, CommandLineConventions conventions);

// Appends QuoteText(text) where the quoting only encloses `text` (most of a
// file's sections, keys and values: printable ASCII without a quote or a
// %); false, nothing appended, otherwise.
bool AppendEnclosedText(std::string* quoted, std::string_view text);

// The Windows quoting for a line of a batch file, where cmd expands
// variables before it reads ^: a % as %% ("50%%off").
std::string QuoteTextForBatchFile(std::string_view text);

// A record's value as QuoteText shows it; on Windows, where it holds a %,
// followed by its batch-file form: "50"^%"off" (in a batch file: "50%%off").
std::string QuoteValue(std::string_view text);
std::string QuoteValueFor(std::string_view text, CommandLineConventions conventions);

// True when `text` is UTF-8 without control characters: a terminal shows
// it as it is.
bool IsPlainText(std::string_view text);
