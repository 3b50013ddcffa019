/*
 * Converts record values between plain text and the file's hexadecimal form, and checks a value
 * field's characters.
 */
#include "record_value.h"

#include <vector>

#include "hex_value.h"

std::string EncipherRecordValue(std::string_view plain) {
    if (plain.empty()) return EncipherHexValue(std::string_view("\0\0\0\0\0\0\0\0", 8));
    return EncipherHexValue(plain);
}

std::string DecipherRecordValue(const std::string& hexText) {
    std::vector<char> plain(PlainTextCapacity(hexText.size()));
    DecipherHexValue(hexText.c_str(), plain.data(), kValueKey);
    // Taking data() as a C string ends the text at its first zero byte.
    return plain.data();
}

bool IsUpperCaseHex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}
