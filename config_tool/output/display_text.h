#pragma once

// The record file's texts (sections, keys, values) are bytes of the
// system's ANSI code page on Windows and bytes as they are on POSIX; what
// vestropa-config shows is text of the system (UTF-8).

#include <string>

// A text of the file as text for people: on Windows 0x80 is "€" (code page
// 1252), on POSIX the bytes as they are; with a code page chosen
// (--code-page), the text that code page gives.
std::string FileTextForDisplay(const std::string& bytes);

// QuoteText and JsonString of a text of the file.
std::string QuoteFileText(const std::string& bytes);
std::string JsonFileText(const std::string& bytes);

// Appends QuoteFileText(bytes), or the record value's quoting (QuoteValue),
// to `text`: without a copy of the bytes where they are the text shown.
void AppendQuotedFileText(std::string* text, const std::string& bytes);
void AppendQuotedFileValue(std::string* text, const std::string& bytes);

// For a terminal: the text of the file as it is when it is plain text
// (scripts take it so), quoted when anything in it would not show.
std::string PlainOrQuotedFileText(const std::string& bytes);
