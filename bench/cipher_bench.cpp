// The cipher side by side with OpenSSL's Blowfish, doing the same work on
// both sides:
//   SetKey    the key schedule with the value key "QUORBAL"
//   OneBlock  one block deciphered, a call into a separately compiled unit
//             on both sides
//   WholeUse  what the launcher does with its one value: key set-up, a
//             32-character hexadecimal value deciphered into 16 bytes in the
//             value byte order, the key material wiped

#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>
#include <openssl/crypto.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/ratio_report.h"
#include "cipher/blowfish.h"
#include "config/hex_value.h"

namespace {

// A database-system name as the record file holds it: 9 characters, two
// blocks, 32 hexadecimal characters.
constexpr char kPlainValue[] = "SQLSERVER";
const std::string g_hexValue = EncipherHexValue(kPlainValue);
constexpr std::size_t kHexLength = 32;
constexpr int kKeyLength = sizeof kValueKey - 1;
const auto* const kKeyBytes = reinterpret_cast<const unsigned char*>(kValueKey);

// Each side's key schedule and block in an area of its own with the same
// alignment, so neither gains or loses by where its tables fall (4K
// aliasing between the block and the S boxes, cache set conflicts).
template <typename Key>
struct alignas(4096) Area {
    Key key;
    std::uint32_t block[2];
};
static_assert(sizeof(BF_LONG) == sizeof(std::uint32_t) && sizeof(BF_KEY) == sizeof(BlowfishState));

Area<BlowfishState> g_ours;
Area<BF_KEY> g_theirs;

// A block as it comes from the record file: each iteration deciphers the
// same enciphered block afresh, as the launcher deciphers file blocks.
constexpr std::uint32_t kBlock[2] = {0x4D0BEBFA, 0x1E8C8EF9};

void SetKeyVestropa(benchmark::State& state) {
    for (auto _ : state) {
        BlowfishSetKey(&g_ours.key, kKeyBytes, kKeyLength);
        benchmark::ClobberMemory();
    }
}

void SetKeyOpenSsl(benchmark::State& state) {
    for (auto _ : state) {
        BF_set_key(&g_theirs.key, kKeyLength, kKeyBytes);
        benchmark::ClobberMemory();
    }
}

void OneBlockVestropa(benchmark::State& state) {
    BlowfishSetKey(&g_ours.key, kKeyBytes, kKeyLength);
    for (auto _ : state) {
        g_ours.block[0] = kBlock[0];
        g_ours.block[1] = kBlock[1];
        BlowfishDecipher(&g_ours.key, &g_ours.block[0], &g_ours.block[1]);
        benchmark::ClobberMemory();
    }
}

void OneBlockOpenSsl(benchmark::State& state) {
    BF_set_key(&g_theirs.key, kKeyLength, kKeyBytes);
    for (auto _ : state) {
        g_theirs.block[0] = kBlock[0];
        g_theirs.block[1] = kBlock[1];
        BF_decrypt(g_theirs.block, &g_theirs.key);
        benchmark::ClobberMemory();
    }
}

void WholeUseVestropa(char* plain) { DecipherHexValue(g_hexValue.c_str(), plain, kValueKey); }

// What a caller of OpenSSL writes for the same job: the same hexadecimal
// digits rule, the same little-endian halves, the key schedule wiped with
// OPENSSL_cleanse.
unsigned HexDigit(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 'A' && code <= 'F' ? code - 55u : code - 48u;
}

BF_LONG LoadHexWord(const char* hex) {
    BF_LONG word = 0;
    for (std::size_t i = 4; i-- > 0;) {
        word = word << 8 | ((HexDigit(hex[2 * i]) << 4) + HexDigit(hex[2 * i + 1])) % 256u;
    }
    return word;
}

void StoreWord(BF_LONG word, char* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(word >> (8 * i));
}

void WholeUseOpenSsl(char* plain) {
    const char* hex = g_hexValue.c_str();
    const std::size_t length = std::strlen(hex);
    BF_set_key(&g_theirs.key, kKeyLength, kKeyBytes);
    for (std::size_t offset = 0; offset < length; offset += 16) {
        BF_LONG data[2] = {LoadHexWord(hex + offset), LoadHexWord(hex + offset + 8)};
        BF_decrypt(data, &g_theirs.key);
        StoreWord(data[0], plain + offset / 2);
        StoreWord(data[1], plain + offset / 2 + 4);
    }
    plain[length / 2] = 0;
    OPENSSL_cleanse(&g_theirs.key, sizeof g_theirs.key);
}

template <void (*kWholeUse)(char*)>
void WholeUse(benchmark::State& state) {
    char plain[PlainTextCapacity(kHexLength)];
    for (auto _ : state) {
        kWholeUse(plain);
        benchmark::DoNotOptimize(plain);
    }
}

// Both sides must do the whole job, and do it right.
bool WholeUsesAgree() {
    char ours[PlainTextCapacity(kHexLength)];
    char theirs[PlainTextCapacity(kHexLength)];
    WholeUseVestropa(ours);
    WholeUseOpenSsl(theirs);
    return g_hexValue.size() == kHexLength && std::strcmp(ours, kPlainValue) == 0 &&
           std::strcmp(theirs, kPlainValue) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!WholeUsesAgree()) {
        std::fprintf(stderr, "the two whole uses do not decipher the same value\n");
        return 1;
    }
    benchmark::RegisterBenchmark("SetKey/vestropa", SetKeyVestropa);
    benchmark::RegisterBenchmark("SetKey/openssl", SetKeyOpenSsl);
    benchmark::RegisterBenchmark("OneBlock/vestropa", OneBlockVestropa);
    benchmark::RegisterBenchmark("OneBlock/openssl", OneBlockOpenSsl);
    benchmark::RegisterBenchmark("WholeUse/vestropa", WholeUse<WholeUseVestropa>);
    benchmark::RegisterBenchmark("WholeUse/openssl", WholeUse<WholeUseOpenSsl>);
    return RunBenchmarksWithRatios(argc, argv, {{"SetKey", 0}, {"OneBlock", 0.88}, {"WholeUse", 0.95}});
}
