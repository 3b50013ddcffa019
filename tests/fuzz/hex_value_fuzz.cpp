// The decipherment of arbitrary text: any bytes, any length, valid
// hexadecimal or not. Properties: it writes nothing beyond the room it
// asks for (the buffer is exactly that size) and terminates the plain text
// inside it; and the same bytes taken as a plain text come back whole
// through encipherment and decipherment, up to their first zero byte.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/hex_value.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bytes.substr(0, bytes.find('\0'));

    std::vector<char> plain(PlainTextCapacity(text.size()));
    FUZZ_CHECK(DecipherHexValue(text.c_str(), plain.data(), kValueKey) == 1);
    FUZZ_CHECK(std::memchr(plain.data(), '\0', plain.size()) != nullptr);

    const std::string hex = EncipherHexValue(text);
    FUZZ_CHECK(hex.size() == (text.size() + 7) / 8 * 16);
    std::vector<char> back(PlainTextCapacity(hex.size()));
    DecipherHexValue(hex.c_str(), back.data(), kValueKey);
    FUZZ_CHECK(text == back.data());
    return 0;
}
