#pragma once

#include <cstddef>
#include <cstdint>

// The Blowfish block cipher: 64-bit blocks as two 32-bit words, 16 rounds,
// keys of 1 to 72 effective bytes. How bytes map to the words is the
// caller's business.
struct BlowfishState {
    std::uint32_t p[18];      // the P array, one word per round plus two
    std::uint32_t s[4][256];  // the S boxes S0..S3
};

// Builds `state` from the keyLength bytes of `key`, repeated cyclically;
// bytes beyond the 72nd have no effect and an empty key adds nothing to the
// initial words. Every set-up starts again from the initial words, so
// earlier keys leave nothing behind.
void BlowfishSetKey(BlowfishState* state, const unsigned char* key, std::size_t keyLength);

void BlowfishEncipher(const BlowfishState* state, std::uint32_t* left, std::uint32_t* right);
void BlowfishDecipher(const BlowfishState* state, std::uint32_t* left, std::uint32_t* right);

// The round function F: ((S0[a] + S1[b]) ^ S2[c]) + S3[d], with a the most
// significant byte of x and d the least.
inline std::uint32_t BlowfishRound(const BlowfishState* state, std::uint32_t x) {
    const auto& s = state->s;
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

// Sets every word of `state` to zero in a way the optimiser cannot drop,
// although the state is never read again.
void BlowfishWipe(BlowfishState* state);
