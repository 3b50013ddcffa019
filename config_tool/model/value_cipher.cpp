/*
 * Ciphers record values as hex text using one key state, prepared on first use and kept until
 * ForgetValueKey wipes it. The next use after that prepares the key again.
 */
#include "config_tool/model/value_cipher.h"

#include <cstring>

#include "config/hex_value.h"

namespace {

BlowfishState g_preparedKey;
bool g_prepared = false;

const BlowfishState* PreparedKey() {
    if (!g_prepared) SetUpValueKey(&g_preparedKey, kValueKey);
    g_prepared = true;
    return &g_preparedKey;
}

}  // namespace

std::string DecipherRecordValue(std::string_view hexText) {
    // Deciphered in place; the value ends at its first zero byte.
    std::string plain(PlainTextCapacity(hexText.size()), '\0');
    DecipherHexValueWith(PreparedKey(), hexText.data(), hexText.size(), plain.data());
    plain.resize(std::strlen(plain.c_str()));
    return plain;
}

std::string EncipherRecordValue(std::string_view plain) {
    // An empty value is enciphered as eight zero bytes, which DecipherRecordValue reads back as
    // empty, since it stops at the first zero byte.
    if (plain.empty()) return EncipherHexValueWith(PreparedKey(), std::string_view("\0\0\0\0\0\0\0\0", 8));
    return EncipherHexValueWith(PreparedKey(), plain);
}

void ForgetValueKey() {
    BlowfishWipe(&g_preparedKey);
    g_prepared = false;
}
