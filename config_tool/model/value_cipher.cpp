#include "value_cipher.h"

#include <vector>

#include "hex_value.h"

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
    std::vector<char> plain(PlainTextCapacity(hexText.size()));
    DecipherHexValueWith(PreparedKey(), hexText.data(), hexText.size(), plain.data());
    return plain.data();
}

std::string EncipherRecordValue(std::string_view plain) {
    if (plain.empty()) return EncipherHexValueWith(PreparedKey(), std::string_view("\0\0\0\0\0\0\0\0", 8));
    return EncipherHexValueWith(PreparedKey(), plain);
}

void ForgetValueKey() {
    BlowfishWipe(&g_preparedKey);
    g_prepared = false;
}
