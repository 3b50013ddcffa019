#pragma once

// The record file's texts (sections, keys, values) are bytes of the
// system's ANSI code page on Windows and bytes as they are on POSIX; what
// vestropa-config shows and takes is text of the system (UTF-8). These
// cross between the two.

#include <string>

// A text of the file as text for people: on Windows 0x80 is "€" (code page
// 1252), on POSIX the bytes as they are.
std::string FileTextForDisplay(const std::string& bytes);

// QuoteText and JsonString of a text of the file.
std::string QuoteFileText(const std::string& bytes);
std::string JsonFileText(const std::string& bytes);

// The file's bytes for a text the user gave (a value, a section, a key).
// False when the file's code page has no character for one of its own.
bool TextToFileBytes(const std::string& text, std::string* bytes);
