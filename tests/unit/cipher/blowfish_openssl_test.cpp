// Differential test against OpenSSL's Blowfish (a test-only dependency).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cipher/blowfish.h"
#include "config/hex_value.h"
#include "config_tool/commands/tool.h"
#include "config_tool/output/shell_quoting.h"
#include "tests/support/test_seed.h"

namespace {

// Each of 400 trials sets the same random key in both implementations and sends four random blocks
// through encipher and then decipher, so a mismatch in key setup or in either direction shows.
TEST(BlowfishAgainstOpenSsl, RandomKeysAndBlocks) {
    const unsigned seed = TestSeed("BlowfishAgainstOpenSsl");
    std::mt19937 random(seed);
    for (int trial = 0; trial < 400; ++trial) {
        // Lengths 1 to 80 reach past 72 bytes, where extra key bytes stop mattering.
        const std::size_t length = 1 + random() % 80;
        std::vector<unsigned char> key(length);
        for (auto& byte : key) byte = static_cast<unsigned char>(random());

        BlowfishState ours;
        BlowfishSetKey(&ours, key.data(), key.size());
        BF_KEY theirs;
        BF_set_key(&theirs, static_cast<int>(key.size()), key.data());

        for (int block = 0; block < 4; ++block) {
            auto left = static_cast<std::uint32_t>(random());
            auto right = static_cast<std::uint32_t>(random());
            // OpenSSL works on the pair in place, while ours takes the two halves through
            // pointers.
            BF_LONG data[2] = {left, right};
            BlowfishEncipher(&ours, &left, &right);
            BF_encrypt(data, &theirs);
            // The seed in the message lets VESTROPA_TEST_SEED replay a failing trial.
            ASSERT_EQ(left, data[0]) << "seed " << seed << " trial " << trial;
            ASSERT_EQ(right, data[1]) << "seed " << seed << " trial " << trial;
            BlowfishDecipher(&ours, &left, &right);
            BF_decrypt(data, &theirs);
            ASSERT_EQ(left, data[0]) << "seed " << seed << " trial " << trial;
            ASSERT_EQ(right, data[1]) << "seed " << seed << " trial " << trial;
        }
    }
}

// A value written by an independent implementation: OpenSSL's ECB mode
// packs each half of a block most significant byte first, so each half is
// byte-reversed on the way in and out to give the value format.
std::string OpenSslEncipherValue(const std::string& plain) {
    BF_KEY key;
    // Only the first seven bytes at kValueKey make the key.
    BF_set_key(&key, 7, reinterpret_cast<const unsigned char*>(kValueKey));
    std::string padded = plain;
    // Zero bytes fill the text to a multiple of 8: 9 characters become 16, and an empty text stays
    // empty and gives empty hex.
    padded.resize((plain.size() + 7) / 8 * 8, '\0');
    std::string hex;
    for (std::size_t offset = 0; offset < padded.size(); offset += 8) {
        unsigned char in[8];
        unsigned char out[8];
        // i ^ 3 maps positions 0..7 to 3, 2, 1, 0, 7, 6, 5, 4, which reverses each 4-byte half.
        for (int i = 0; i < 8; ++i)
            in[i] = static_cast<unsigned char>(padded[offset + static_cast<std::size_t>(i ^ 3)]);
        BF_ecb_encrypt(in, out, &key, BF_ENCRYPT);
        for (int i = 0; i < 8; ++i) {
            char digits[3];
            // The same mapping undoes the reversal, and %02X writes two upper-case digits per
            // byte.
            std::snprintf(digits, sizeof digits, "%02X", out[i ^ 3]);
            hex += digits;
        }
    }
    return hex;
}

TEST(BlowfishAgainstOpenSsl, ValuesEncipheredElsewhereDecipherToTheSameText) {
    const unsigned seed = TestSeed("ValuesEncipheredElsewhere");
    std::mt19937 random(seed);
    // Lengths 1 to 30 cover one to four blocks and every remainder within a block.
    for (std::size_t length = 1; length <= 30; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i) name += static_cast<char>('A' + random() % 26);
        const std::string hex = OpenSslEncipherValue(name);
        EXPECT_EQ(hex, EncipherHexValue(name));
        std::vector<char> plain(PlainTextCapacity(hex.size()));
        DecipherHexValue(hex.c_str(), plain.data(), kValueKey);
        // std::string stops at the first zero byte, which drops the zero padding of the last
        // block.
        EXPECT_EQ(std::string(plain.data()), name) << "seed " << seed;

        // A value cut short of whole blocks: the missing characters are "0".
        const std::string cut = hex.substr(0, hex.size() - 1 - random() % 15);
        // One to fifteen characters were dropped, so at least one character of the last block
        // always remains.
        std::string completed = cut;
        // Rounding up to a multiple of 16 restores whole blocks: 13 characters become 16 with
        // three '0's added.
        completed.resize((cut.size() + 15) / 16 * 16, '0');
        std::vector<char> fromCut(PlainTextCapacity(cut.size()));
        std::vector<char> fromCompleted(PlainTextCapacity(completed.size()));
        DecipherHexValue(cut.c_str(), fromCut.data(), kValueKey);
        DecipherHexValue(completed.c_str(), fromCompleted.data(), kValueKey);
        // Only as many bytes as fromCut holds are compared.
        EXPECT_EQ(0, std::memcmp(fromCut.data(), fromCompleted.data(), fromCut.size())) << "seed " << seed;
    }
}

// vestropa-config's encipher and decipher against the independent
// implementation, the texts from a random seed.
TEST(BlowfishAgainstOpenSsl, ConfigToolEnciphersAsOpenSslDoes) {
    const unsigned seed = TestSeed("ConfigToolEnciphers");
    std::mt19937 random(seed);
    for (std::size_t length = 1; length <= 40; ++length) {
        // The bytes run from 1 to 255, so they include control and high bytes but never zero.
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(1 + random() % 255);
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunConfigTool({"encipher", "--", text}, out, err), 0) << err.str();
        const std::string hex = OpenSslEncipherValue(text);
        EXPECT_EQ(out.str(), hex + "\n") << "seed " << seed;
        std::ostringstream plain;
        // Deciphering starts from OpenSSL's hex, so both directions of the tool are checked
        // against it.
        ASSERT_EQ(RunConfigTool({"decipher", hex}, plain, err), 0);
        // The value as it is, whatever it holds; with --quote, bytes that
        // are no text quoted.
        EXPECT_EQ(plain.str(), text + "\n") << "seed " << seed;
        std::ostringstream quoted;
        ASSERT_EQ(RunConfigTool({"decipher", "--quote", hex}, quoted, err), 0);
        // IsPlainText chooses the expected form, so the test follows the same rule as the tool for
        // what needs quoting.
        EXPECT_EQ(quoted.str(), (IsPlainText(text) ? text : QuoteText(text)) + "\n") << "seed " << seed;
    }
}

}  // namespace
