#pragma once

// The words for the texts a user gives for the file: a code page
// (--code-page) the system cannot convert, a text it lacks a character
// for, a value stored as the bytes given that a Windows launcher reads
// otherwise, and standard input longer than any value.

#include <cstddef>
#include <optional>
#include <string>

#include "config_tool/model/file_record.h"
#include "config_tool/model/stored_text.h"
#include "config_tool/output/messages.h"

// "code page 932 cannot be converted here: invalid argument"
Failure CodePageUnavailableFailure(unsigned codePage, const std::string& reason);

// A value the file's code page has no character for: "the value 'Ω' holds
// U+03A9, which code page 1252 lacks (no look-alike is taken); the file is
// unchanged". `shown` is the value where it may be shown (it stood on the
// command line), `codePage` the chosen one (none: the system's ANSI code
// page), `lacking` the first character lacking, where found.
Failure ValueNotInCodePageFailure(const std::optional<std::string>& shown, std::optional<unsigned> codePage,
                                  std::optional<char32_t> lacking);

// With --code-page a value is UTF-8 text: "the value given is not UTF-8
// text (byte 1 is 0xC9, ...)"; the value itself is not shown.
Failure ValueNotUtf8Failure(unsigned codePage, std::size_t offset, unsigned char byte);

// On the launcher's record, a character whose bytes in `codePage` hold a
// path separator (code page 932's 0x5C as a second byte): appended to the
// refusal of a name no program has.
std::string SeparatorByteText(unsigned codePage, char32_t code, const std::string& bytes);

// Standard input holds more than `limit` bytes: no value is so long.
Failure InputTooLongFailure(std::size_t limit);

// Why no value came from standard input or the terminal: it holds more
// than one line; it cannot be read (`reason`, the system's); the terminal
// gave no line; the two entries at the terminal differ.
Failure InputNotOneLineFailure();
// --stdin, and standard input ends before its first line.
// `forFile`: the value was for a file, which is unchanged.
Failure InputEndedFailure(bool forFile);
// An empty line on standard input (or an empty answer at the prompt, with
// `prompt`), without --allow-empty.
Failure EmptyInputFailure(bool prompt, bool forFile);
Failure InputUnreadableFailure(const std::string& reason);
Failure TerminalUnreadableFailure();
Failure EntriesDifferFailure();

// The prompts that ask for a value at the terminal, without echo.
inline constexpr char kValuePrompt[] = "Value (not shown): ";
inline constexpr char kValueAgainPrompt[] = "The same again: ";

// encipher: a text the file's code page has no character for; shown where
// it stood on the command line, "the text" where it came from standard
// input, which may hold a secret.
std::string TextNotInCodePageText(const std::optional<std::string>& shown);

// encipher: a text with a line end, enciphered all the same.
inline constexpr char kTextHoldsLineEnd[] = "the text holds a line end, which no record's value can hold";

// The warning for a value stored as the bytes given, its texts masked for
// a secret unless `showSecrets`.
std::string BytesAsGivenText(const FileRecord& record, const std::string& value, const BytesAsGiven& note,
                             bool showSecrets);

// A pattern of VESTROPA_SECRET_KEYS that cannot mean what it looks like:
// a "[" without its "]" (`unclosed`), or a character the file's code page
// lacks, so that it names no key.
std::string SecretKeyPatternText(const std::string& pattern, bool unclosed);

// Warns of such a pattern on `err`, and keeps it as a note of kind
// "secretKeyPattern" for JSON, its problem "unclosedBracket" or
// "notInCodePage".
void WriteSecretKeyPatternWarning(std::ostream& err, const std::string& pattern, bool unclosed);
