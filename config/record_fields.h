#pragma once

// The record file holds records of two lines, fields separated by ";":
//   head line:   <ignored>;<section>;<ignored>              (at most 199 characters read)
//   entry line:  <number>;<key>;<value as hexadecimal text>  (at most 399 characters read)
// Fields are taken by position; the rules below also settle lines with
// missing or empty fields. A line's text ends at its first zero byte.

#include <cstddef>
#include <cstdint>

// Line buffers: a head line is read with at most 199 characters, an entry
// line with at most 399, the terminator after them. Every field of a line
// fits the buffer of its line, so no field is ever cut.
inline constexpr std::size_t kHeadLineSize = 200;
inline constexpr std::size_t kEntryLineSize = 400;
// The longest lines read whole, their line feed counted.
inline constexpr std::size_t kLongestHeadLine = kHeadLineSize - 1;
inline constexpr std::size_t kLongestEntryLine = kEntryLineSize - 1;

// A record as the file holds it: fields parsed, value still enciphered.
struct RawRecord {
    long headLineNumber;   // physical line (from 1) on which the head line starts
    long entryLineNumber;  // the same for the entry line
    std::int32_t number;
    char section[kHeadLineSize];
    char key[kEntryLineSize];
    char value[kEntryLineSize];  // hexadecimal text as it stands in the file
};

// Index of the n-th (from 1) occurrence of `c` in `text`; when the text holds
// fewer, the index of the last one found; -1 when it holds none.
int FindNthChar(const char* text, char c, int n);

// Copies `length` characters of `text` from `start` into `out` (`outSize`
// bytes) and terminates it. A length of 0 means the whole rest of the text,
// so a field whose computed length is 0 is not empty but runs to the end of
// its line; a negative length gives the empty text. The copy stops at the
// end of the text and never writes more than outSize bytes.
void CopySubstring(const char* text, int start, int length, char* out, std::size_t outSize);

// The number of an entry line: white space (blank, tab, line feed, vertical
// tab, form feed, carriage return) skipped, one optional sign, then decimal
// digits up to the first other character, in 32-bit arithmetic that wraps
// around (2^32 + 1 reads as 1, 2^31 as -2^31). No digits gives 0.
std::int32_t ParseRecordNumber(const char* text);

// Where the fields of an entry line lie, as the field rules find them: the
// first and second ";" (FindNthChar, so with a single ";" both are that one)
// and the first line feed; -1 for none. The value runs from secondSemicolon
// + 1 up to lineFeed.
struct EntryFieldPositions {
    int firstSemicolon;
    int secondSemicolon;
    int lineFeed;
};

EntryFieldPositions FindEntryFields(const char* entryLine);

// Fills number, section, key and value of `record` from its two lines.
void ParseRecordLines(const char* headLine, const char* entryLine, RawRecord* record);

// The match of a lookup: any one of section, key or number equal to the
// request (texts byte for byte, whole) makes the record match.
bool MatchRecord(const RawRecord* record, const char* section, const char* key, std::int32_t number);
