/*
 * Folds only ASCII a to z to upper case (minus 0x20), so every other byte, those of multibyte
 * characters included, must match exactly.
 */
#include "letter_case.h"

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}
