#pragma once

// The letter case of a to z, and of nothing else, whatever the locale: the
// launcher's name test, every comparison the tool makes the way it does,
// and the system's messages set in a sentence. Constant expressions, so
// that the launcher takes no more than it uses.

#include <cstddef>
#include <string_view>

constexpr bool IsUpperCaseLetter(char c) { return c >= 'A' && c <= 'Z'; }
constexpr char UpperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char LowerCaseLetter(char c) { return IsUpperCaseLetter(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `a` and `b` are the same but for the letter case of a to z: the
// same comparison as the launcher's name test, for the hints at names and
// fields that differ only in case.
constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperCaseLetter(a[i]) != UpperCaseLetter(b[i])) return false;
    }
    return true;
}
