#pragma once

// Text inside the system is bytes; on Windows the system's own text is
// UTF-16. Arguments and paths cross between the two here, as UTF-8, or
// WTF-8 where the UTF-16 holds a surrogate without its partner (a file name
// may), so every UTF-16 text comes back unchanged:
//   - a code point below U+0080 is one byte, below U+0800 two, below
//     U+10000 three, the rest four, as in UTF-8;
//   - a surrogate pair is its code point in four bytes; a lone surrogate
//     (U+D800..U+DFFF) is three bytes ED A0..BF 80..BF, which UTF-8 forbids.
// Both functions work like FormatWindowsCommandLine: `out` may be null to
// size the buffer first; the count excludes the terminator written after it.

#include <cstddef>

inline constexpr std::size_t kNotWtf8 = static_cast<std::size_t>(-1);

// U+D800..U+DFFF, the halves of UTF-16 pairs: WTF-8 holds one alone, UTF-8
// never.
constexpr bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// The bytes of a sequence: a lead byte of two to four bytes (C2..F4; C0
// and C1 start only overlong forms), and the continuation bytes after it
// (80..BF).
constexpr bool IsMultiByteLead(unsigned char value) { return value >= 0xC2 && value <= 0xF4; }
constexpr bool IsContinuationByte(unsigned char value) { return (value & 0xC0) == 0x80; }

// The code point of the sequence at text[0..left-1] (left >= 1) and its
// length in bytes, or a length of 0 when it is no WTF-8 sequence. A
// surrogate (U+D800..U+DFFF) decodes as itself: WTF-8, not UTF-8.
struct Wtf8Sequence {
    char32_t code;
    std::size_t length;
};
Wtf8Sequence DecodeWtf8Sequence(const char* text, std::size_t left);

// Writes the WTF-8 of the `length` units at `text` to `out`, terminated.
// Returns the number of bytes written (without the terminator).
std::size_t Utf16ToWtf8(const char16_t* text, std::size_t length, char* out);

// Writes the UTF-16 of the `length` WTF-8 bytes at `text` to `out`,
// terminated. Returns the number of units, or kNotWtf8 (and writes nothing
// of use) when the bytes are no WTF-8: a stray continuation byte, a sequence
// cut short, an overlong form, a code point above U+10FFFF, or the bytes
// F8..FF.
std::size_t Wtf8ToUtf16(const char* text, std::size_t length, char16_t* out);
