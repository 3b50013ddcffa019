#pragma once

// Hexadecimal digits, read and written: the one place that says which
// characters they are. Constant expressions, for every layer above.

// The digits as written, upper-case: index by a value of 0 to 15.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
constexpr bool IsLowerHexLetter(char c) { return c >= 'a' && c <= 'f'; }
constexpr bool IsHexDigit(char c) { return IsUpperHexDigit(c) || IsLowerHexLetter(c); }

// The value of a digit in either case, or -1 for a character that is none.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (IsLowerHexLetter(c)) return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The launcher's digit arithmetic, unchecked: A to F by the letter, any
// other byte as though it were 0 to 9, so a lower-case letter or a byte
// that is no digit gives a value past 15 (or wraps), which the launcher
// keeps, bits and all, in the byte it builds. Only for reading as the
// launcher reads; HexDigitValue says what a digit is.
constexpr unsigned UncheckedHexDigitValue(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 'A' && code <= 'F' ? code - 55u : code - 48u;
}
