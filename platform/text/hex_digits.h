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
