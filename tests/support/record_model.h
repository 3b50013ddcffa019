#pragma once

// A second, deliberately plain reading of the record file rules, over
// whole std::strings: translate the whole file first, cut it into lines,
// pair them, take the fields. The product streams with fixed buffers; the
// tests hold both to the same answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "config/hex_value.h"

namespace model {

struct Record {
    long headLine = 0;
    long entryLine = 0;
    std::int32_t number = 0;
    std::string section, key, value;  // value: as in the file
    bool operator==(const Record&) const = default;
};

// What a lookup leaves behind.
struct Found {
    std::int32_t number = 0;
    std::string section, key, value;  // value: deciphered
    bool operator==(const Found&) const = default;
};

inline void PrintTo(const Record& record, std::ostream* out) {
    *out << "lines " << record.headLine << "/" << record.entryLine << " number " << record.number << " section "
         << testing::PrintToString(record.section) << " key " << testing::PrintToString(record.key) << " value "
         << testing::PrintToString(record.value);
}

inline void PrintTo(const Found& found, std::ostream* out) {
    *out << "number " << found.number << " section " << testing::PrintToString(found.section) << " key "
         << testing::PrintToString(found.key) << " value " << testing::PrintToString(found.value);
}

struct Request {
    std::string section;
    std::string key;
    std::int32_t number;
};

inline const Request kLauncherRequest{"", "DB_SYSTEM", 0};

// Text mode: nothing from 0x1A on, every CR LF a LF.
inline std::string Translate(const std::string& file) {
    const std::string text = file.substr(0, file.find('\x1A'));
    std::string translated;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) translated += text[i];
    }
    return translated;
}

// The position of the n-th c, or of the last one when there are fewer, or -1.
inline long NthOrLast(const std::string& text, char c, int n) {
    std::vector<long> at;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == c) at.push_back(static_cast<long>(i));
    }
    if (at.empty()) return -1;
    return at[std::min<std::size_t>(static_cast<std::size_t>(n), at.size()) - 1];
}

inline std::string Field(const std::string& text, long start, long length) {
    if (length < 0) return "";
    if (length == 0) return text.substr(static_cast<std::size_t>(start));
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

inline std::int32_t Number(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = (value * 10 + static_cast<std::uint64_t>(text[i] - '0')) % 4294967296u;
    }
    if (negative) value = (4294967296u - value) % 4294967296u;
    return value >= 2147483648u ? static_cast<std::int32_t>(static_cast<std::int64_t>(value) - 4294967296)
                                : static_cast<std::int32_t>(value);
}

inline std::vector<Record> Walk(const std::string& file) {
    const std::string text = Translate(file);
    std::size_t at = 0;
    // The next line as read with a buffer of `limit` + 1 bytes, and the
    // physical line it starts on; its text ends at a zero byte.
    const auto take = [&](std::size_t limit, long* lineNumber) {
        *lineNumber = 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        const std::size_t feed = text.find('\n', at);
        const std::size_t length = std::min(limit, feed == std::string::npos ? text.size() - at : feed - at + 1);
        std::string line = text.substr(at, length);
        at += length;
        return line;
    };
    std::vector<Record> records;
    while (true) {
        Record record;
        const std::string headPiece = take(199, &record.headLine);
        const std::string entryPiece = take(399, &record.entryLine);
        if (entryPiece.empty()) return records;
        const std::string head = headPiece.substr(0, headPiece.find('\0'));
        const std::string entry = entryPiece.substr(0, entryPiece.find('\0'));

        const long i1 = NthOrLast(head, ';', 1), i2 = NthOrLast(head, ';', 2);
        record.section = Field(head, i1 + 1, i2 - i1 - 1);
        const long j1 = NthOrLast(entry, ';', 1), j2 = NthOrLast(entry, ';', 2), f = NthOrLast(entry, '\n', 1);
        record.number = Number(Field(entry, 0, j1));
        record.key = Field(entry, j1 + 1, j2 - j1 - 1);
        record.value = Field(entry, j2 + 1, j1 == -1 ? 0 : f - j2 - 1);
        records.push_back(record);
    }
}

// The plain text of a value, up to its first zero byte.
inline std::string Decipher(const std::string& hex) {
    std::vector<char> plain(PlainTextCapacity(hex.size()));
    DecipherHexValue(hex.c_str(), plain.data(), kValueKey);
    return plain.data();
}

// What a lookup leaves: the first record that matches, its value
// deciphered, or the empty record.
inline Found Lookup(const std::string& file, const Request& request) {
    for (const Record& record : Walk(file)) {
        if (record.section == request.section || record.key == request.key || record.number == request.number) {
            return {record.number, record.section, record.key, Decipher(record.value)};
        }
    }
    return Found{};
}

}  // namespace model
