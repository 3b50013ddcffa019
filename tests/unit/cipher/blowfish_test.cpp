/*
 * Checks the Blowfish key schedule, block encipher and decipher, round function and wipe, against
 * published vectors and against properties that hold for any key. The helper Encipher keys a fresh
 * state and splits a 64-bit block into a left high word and a right low word, so vectors can be
 * compared as single numbers. The tests cover published 8-byte keys, keys of 1 to 24 bytes, the
 * cycling of short keys, the 72-byte limit, round trips for key lengths up to 80, one round with
 * hand-set boxes, and zeroing by BlowfishWipe.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cipher/blowfish.h"
#include "tests/support/test_hex.h"

namespace {

// Blocks here are written as the published vectors write them: left word
// first, each word most significant byte first.
std::uint64_t Encipher(const std::vector<unsigned char>& key, std::uint64_t block) {
    BlowfishState state;
    BlowfishSetKey(&state, key.data(), key.size());
    // The high 32 bits become the left word: 0x0123456789ABCDEF gives left 0x01234567 and right
    // 0x89ABCDEF.
    auto left = static_cast<std::uint32_t>(block >> 32);
    auto right = static_cast<std::uint32_t>(block);
    BlowfishEncipher(&state, &left, &right);
    // left is widened to 64 bits before the shift, because shifting a 32-bit value by 32 would be
    // undefined.
    return std::uint64_t{left} << 32 | right;
}

// The texts are hex; the test_hex helpers turn them into bytes or words when a row is checked.
struct VectorRow {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The published electronic-codebook vectors (8-byte keys).
constexpr VectorRow kPublishedVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(Blowfish, PublishedVectorsEncipherAndDecipher) {
    for (const auto& row : kPublishedVectors) {
        SCOPED_TRACE(std::string("key ") + row.key + " plain " + row.plain);
        // Each 16-digit key gives 8 bytes, and the plain and cipher texts are read as 64-bit
        // words.
        const auto key = HexToBytes(row.key);
        const std::uint64_t plain = HexToWord64(row.plain);
        const std::uint64_t cipher = HexToWord64(row.cipher);
        EXPECT_EQ(Encipher(key, plain), cipher);

        // A freshly keyed state is used for deciphering, so the check does not rely on the state
        // that Encipher built.
        BlowfishState state;
        BlowfishSetKey(&state, key.data(), key.size());
        auto left = static_cast<std::uint32_t>(cipher >> 32);
        auto right = static_cast<std::uint32_t>(cipher);
        BlowfishDecipher(&state, &left, &right);
        EXPECT_EQ(std::uint64_t{left} << 32 | right, plain);
    }
}

// The key grows one byte at a time: every length cycles through the key
// bytes differently, which fixed 8-byte keys never show.
TEST(Blowfish, KeyLadderFromOneTo24Bytes) {
    const auto fullKey = HexToBytes("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    // four vectors to a line, as published
    // clang-format off
    constexpr const char* kCiphers[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
        "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
        "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
        "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
        "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    // clang-format on
    for (std::size_t length = 1; length <= fullKey.size(); ++length) {
        SCOPED_TRACE(testing::Message() << "key length " << length);
        // Each key is the first `length` bytes of fullKey, and kCiphers[length - 1] is its cipher
        // text for the block 0xFEDCBA9876543210.
        const std::vector<unsigned char> key(fullKey.begin(), fullKey.begin() + static_cast<long>(length));
        EXPECT_EQ(Encipher(key, 0xFEDCBA9876543210u), HexToWord64(kCiphers[length - 1]));
    }
}

TEST(Blowfish, KeyBytesCycleAcrossPWordsAndStopMatteringAfter72) {
    // "QUORBAL" is 7 bytes: P[1] takes bytes 4, 5, 6, 0 and P[2] bytes 1..4.
    // Seen through the cipher: a key and its own repetition are the same key.
    const std::vector<unsigned char> seven = {'Q', 'U', 'O', 'R', 'B', 'A', 'L'};
    std::vector<unsigned char> repeated;
    // Eleven copies make 77 bytes. Only the first 72 take part, and they continue the 7-byte
    // cycle, so both keys fill the P words alike.
    for (int i = 0; i < 11; ++i) repeated.insert(repeated.end(), seven.begin(), seven.end());
    EXPECT_EQ(Encipher(seven, 0x0123456789ABCDEFu), Encipher(repeated, 0x0123456789ABCDEFu));

    std::vector<unsigned char> long72(72);
    for (std::size_t i = 0; i < long72.size(); ++i) long72[i] = static_cast<unsigned char>(0x80 + i);
    auto long80 = long72;
    // The eight bytes beyond 72 must change nothing.
    long80.insert(long80.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(Encipher(long72, 42), Encipher(long80, 42));
    auto long73Different = long72;
    // Flipping a bit of byte 71, the last one used, must change the result, so the limit is
    // exactly 72 and not lower.
    long73Different[71] ^= 1;
    EXPECT_NE(Encipher(long72, 42), Encipher(long73Different, 42));
}

TEST(Blowfish, RoundTripForEveryKeyLength) {
    // A fixed seed: the same keys on every run.
    std::mt19937_64 random(20070103);
    // Lengths past 72 are included, where the extra key bytes are ignored.
    for (std::size_t length = 1; length <= 80; ++length) {
        std::vector<unsigned char> key(length);
        for (auto& byte : key) byte = static_cast<unsigned char>(random());
        BlowfishState state;
        BlowfishSetKey(&state, key.data(), key.size());
        for (int block = 0; block < 16; ++block) {
            // mt19937_64 yields 64-bit values, so the whole block is random.
            const std::uint64_t plain = random();
            auto left = static_cast<std::uint32_t>(plain >> 32);
            auto right = static_cast<std::uint32_t>(plain);
            BlowfishEncipher(&state, &left, &right);
            BlowfishDecipher(&state, &left, &right);
            ASSERT_EQ(std::uint64_t{left} << 32 | right, plain) << "key length " << length;
        }
    }
}

TEST(Blowfish, RoundFunctionCombinesTheFourBoxes) {
    // Value-initialised, every box entry and P word is zero except the four set below.
    BlowfishState state{};
    // The input's bytes, most significant first, pick the entries: 0x12 from box 0, 0x34 from box
    // 1, 0x56 from box 2 and 0x78 from box 3.
    state.s[0][0x12] = 0xFFFFFFFF;
    state.s[1][0x34] = 2;
    state.s[2][0x56] = 0x0F0F0F0F;
    state.s[3][0x78] = 0x10;
    // ((0xFFFFFFFF + 2) mod 2^32 = 1) ^ 0x0F0F0F0F, then + 0x10.
    EXPECT_EQ(BlowfishRound(&state, 0x12345678), 0x0F0F0F1Eu);
}

TEST(Blowfish, WipeZeroesEveryWord) {
    BlowfishState state;
    const unsigned char key[] = {'k'};
    // Keying first means the state is not already zero, so the wipe has something to clear.
    BlowfishSetKey(&state, key, 1);
    BlowfishWipe(&state);
    const BlowfishState zero{};
    // A byte comparison with a value-initialised state checks P and every box at once.
    EXPECT_EQ(std::memcmp(&state, &zero, sizeof state), 0);
}

}  // namespace
