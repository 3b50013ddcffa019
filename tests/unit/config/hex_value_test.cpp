/*
 * Tests the value-format helpers of config/hex_value: converting hex pairs to bytes, and
 * deciphering or enciphering a value under kValueKey through the shared g_blowfishState. Decipher
 * sizes its buffer with PlainTextCapacity and prefills it with 0x55 so that unwritten bytes show.
 * It expects a return of 1 and returns every byte before the final terminator, zero bytes
 * included.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/hex_value.h"
#include "tests/support/test_hex.h"

namespace {

std::string Decipher(const std::string& hex, const char* key = kValueKey) {
    std::vector<char> plain(PlainTextCapacity(hex.size()), '\x55');
    EXPECT_EQ(DecipherHexValue(hex.c_str(), plain.data(), key), 1);
    return std::string(plain.data(), plain.size() - 1);  // every byte, zero bytes too
}

bool StateIsWiped() {
    const BlowfishState zero{};
    return std::memcmp(&g_blowfishState, &zero, sizeof zero) == 0;
}

// Pairs are combined as (high << 4) + low modulo 256, with no check. "G0" shows a letter outside A
// to F counted as code - 48: 71 - 48 = 23, and 23 << 4 = 368, which is 0x70 modulo 256.
TEST(HexPairsToBytes, ConvertsPairsWithoutValidating) {
    struct Row {
        const char* text;
        int count;
        std::vector<unsigned char> bytes;
    };
    // "12345" with count 5 gives two bytes and ignores the odd digit; counts of 1, 0 or below give
    // no bytes.
    const Row rows[] = {
        {"0123456789ABCDEF", 16, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
        {"ff", 2, {0x96}},  // lower case counts code - 48
        {"af", 2, {0x46}},
        {"G0", 2, {0x70}},
        {"\xFF\x80", 2, {0x40}},  // (0xCF << 4) + 0x50, modulo 256
        {"12345", 5, {0x12, 0x34}},
        {"12", 1, {}},
        {"12", 0, {}},
        {"12", -3, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " count " + std::to_string(row.count));
        // Nine bytes are prefilled with 0xEE, and the byte just after the expected ones must keep
        // that value.
        std::vector<unsigned char> out(9, 0xEE);
        HexPairsToBytes(row.text, row.count, out.data());
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + static_cast<long>(row.bytes.size())),
                  row.bytes);
        EXPECT_EQ(out[row.bytes.size()], 0xEE) << "wrote past count / 2 bytes";
    }
}

// A published vector (key FEDCBA9876543210, plain 0123456789ABCDEF, cipher
// 0ACEAB0FC6A0A28D) in the value format: each 4-byte half byte-reversed.
TEST(DecipherHexValue, ReadsEachHalfLeastSignificantByteFirst) {
    const std::string key = BytesToText(HexToBytes("FEDCBA9876543210"));
    // The cipher 0ACEAB0F C6A0A28D with each half reversed is 0FABCE0A 8DA2A0C6; the plain
    // 01234567 89ABCDEF likewise becomes 67452301 EFCDAB89.
    EXPECT_EQ(Decipher("0FABCE0A8DA2A0C6", key.c_str()), BytesToText(HexToBytes("67452301EFCDAB89")));
    // Read most significant byte first, the same text gives something else.
    EXPECT_NE(Decipher("0ACEAB0FC6A0A28D", key.c_str()), BytesToText(HexToBytes("67452301EFCDAB89")));
}

TEST(DecipherHexValue, RoundTripsThroughTheEncipher) {
    for (const std::string plain :
         {"MSSQL", "ORACLE", "123456789", "SIXTEEN_CHARS_XY", "A", "0123456789abcdefghijklmnopqrstu"}) {
        const std::string hex = EncipherHexValue(plain);
        // Sixteen hex characters are written for each started block: 9 characters give 2 blocks
        // and 32 characters.
        EXPECT_EQ(hex.size(), (plain.size() + 7) / 8 * 16);
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        const std::string deciphered = Decipher(hex);
        EXPECT_EQ(deciphered.substr(0, deciphered.find('\0')), plain);
        // The last block is filled with zero bytes.
        EXPECT_EQ(deciphered.substr(plain.size()), std::string(deciphered.size() - plain.size(), '\0'));
    }
}

TEST(DecipherHexValue, ThirtyTwoCharactersGiveSixteenBytesAndATerminator) {
    const std::string hex = EncipherHexValue("0123456789ABCDEF");
    ASSERT_EQ(hex.size(), 32u);
    // Seventeen bytes hold exactly the sixteen characters and the terminator.
    std::vector<char> plain(17, '\x55');
    DecipherHexValue(hex.c_str(), plain.data(), kValueKey);
    EXPECT_EQ(std::string(plain.data(), 16), "0123456789ABCDEF");
    EXPECT_EQ(plain[16], '\0');
}

TEST(DecipherHexValue, LowerCaseLettersChangeOnlyTheBlocksHoldingThem) {
    // The first block holds letters, the second digits only.
    const std::string upper = Decipher("0123456789ABCDEF0123456789012345");
    // Blocks decipher independently, so a change in the first block's text leaves the second
    // block's bytes as they were.
    const std::string lower = Decipher("0123456789abcdef0123456789012345");
    EXPECT_NE(upper.substr(0, 8), lower.substr(0, 8));
    EXPECT_EQ(upper.substr(8), lower.substr(8));
}

TEST(DecipherHexValue, PartialLastBlockCountsMissingCharactersAsZero) {
    const std::string hex = EncipherHexValue("NINE_CHRS");  // two blocks
    // Cuts from 17 to 31 leave the second block partial, with 1 to 15 characters.
    for (std::size_t cut = 17; cut < 32; ++cut) {
        const std::string text = hex.substr(0, cut);
        std::string completed = text;
        completed.resize(32, '0');
        const std::string got = Decipher(text);
        EXPECT_EQ(got.size(), 16u);
        EXPECT_EQ(got, Decipher(completed)) << "cut at " << cut;
        EXPECT_EQ(got.substr(0, 8), "NINE_CHR");
    }
    EXPECT_EQ(Decipher("1").size(), 8u);  // one character still makes a block
}

TEST(DecipherHexValue, EmptyTextGivesEmptyPlainText) {
    char plain[1] = {'x'};
    EXPECT_EQ(DecipherHexValue("", plain, kValueKey), 1);
    EXPECT_EQ(plain[0], '\0');
    EXPECT_EQ(EncipherHexValue(""), "");
}

TEST(DecipherHexValue, WipesTheCipherStateAfterEveryCall) {
    for (const std::string hex : {"", "1", "0123456789ABCDEF0123"}) {
        // Filling the state with 0xA5 first means a zero state can only come from the call's own
        // wipe.
        std::memset(&g_blowfishState, 0xA5, sizeof g_blowfishState);
        Decipher(hex);
        EXPECT_TRUE(StateIsWiped()) << "after \"" << hex << "\"";
    }
    std::memset(&g_blowfishState, 0xA5, sizeof g_blowfishState);
    EncipherHexValue("secret");
    EXPECT_TRUE(StateIsWiped()) << "after an encipher";
}

}  // namespace
