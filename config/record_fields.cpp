/*
 * Splits a record's head line and entry line into section, number, key and value, using the
 * positions of ';' and the line feed. FindNthChar finds those positions, CopySubstring cuts the
 * fields into bounded buffers, and ParseRecordNumber reads the number text.
 */
#include "config/record_fields.h"

#include <cstring>

namespace {

bool IsNumberSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// Stops at the nth match. With fewer matches it returns the last one found, so FindNthChar("a;b",
// ';', 2) gives 1; it returns -1 only when there is no match at all.
int FindNthChar(const char* text, char c, int n) {
    int found = -1;
    int seen = 0;
    for (int i = 0; text[i] != '\0' && seen < n; ++i) {
        if (text[i] == c) {
            found = i;
            ++seen;
        }
    }
    return found;
}

void CopySubstring(const char* text, int start, int length, char* out, std::size_t outSize) {
    if (outSize == 0) return;
    std::size_t count = 0;
    if (length >= 0 && start >= 0) {
        const std::size_t textLength = std::strlen(text);
        const auto from = static_cast<std::size_t>(start);
        if (from < textLength) {
            const std::size_t rest = textLength - from;
            // A length of 0 means up to the end, and the copy is cut to outSize - 1 characters:
            // CopySubstring("ab;cdef", 3, 0, out, 3) gives "cd".
            count = length == 0 || static_cast<std::size_t>(length) > rest ? rest : static_cast<std::size_t>(length);
            if (count > outSize - 1) count = outSize - 1;
            std::memcpy(out, text + from, count);
        }
    }
    out[count] = '\0';
}

std::int32_t ParseRecordNumber(const char* text) {
    while (IsNumberSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    std::uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10u + static_cast<std::uint32_t>(*text - '0');
    }
    // Negation and overflow wrap modulo 2^32, so "-1" gives -1 and "4294967297" gives 1.
    if (negative) value = 0u - value;
    // Conversion to the signed type is modulo 2^32.
    return static_cast<std::int32_t>(value);
}

EntryFieldPositions FindEntryFields(const char* entryLine) {
    return {FindNthChar(entryLine, ';', 1), FindNthChar(entryLine, ';', 2), FindNthChar(entryLine, '\n', 1)};
}

void ParseRecordLines(const char* headLine, const char* entryLine, RawRecord* record) {
    const int i1 = FindNthChar(headLine, ';', 1);
    const int i2 = FindNthChar(headLine, ';', 2);
    // For ";DATABASE;" the positions are 0 and 9, giving the 8 characters DATABASE. A head line
    // with fewer than two ';' gives a negative length and an empty section.
    CopySubstring(headLine, i1 + 1, i2 - i1 - 1, record->section, sizeof record->section);

    const EntryFieldPositions at = FindEntryFields(entryLine);
    const int j1 = at.firstSemicolon;
    const int j2 = at.secondSemicolon;
    const int f = at.lineFeed;
    // An entry line that begins with ";" (j1 = 0) has the whole line as its
    // number text, which reads as 0.
    char numberText[kEntryLineSize];
    CopySubstring(entryLine, 0, j1, numberText, sizeof numberText);
    record->number = ParseRecordNumber(numberText);
    CopySubstring(entryLine, j1 + 1, j2 - j1 - 1, record->key, sizeof record->key);
    // Without any ";" the value is the whole line; without a line feed
    // after the second ";" (f = -1) the length is negative and the value empty.
    CopySubstring(entryLine, j2 + 1, j1 == -1 ? 0 : f - j2 - 1, record->value, sizeof record->value);
}

// True when any one of section, key or number equals the request's, so a request for section "",
// key DB_SYSTEM and number 0 matches on the key alone.
bool MatchRecord(const RawRecord* record, const char* section, const char* key, std::int32_t number) {
    return std::strcmp(record->section, section) == 0 || std::strcmp(record->key, key) == 0 || record->number == number;
}
