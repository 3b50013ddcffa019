#include "cipher/blowfish.h"

#include <cstring>

namespace {

#include "cipher/blowfish_initial_words.inc"

static_assert(sizeof(kBlowfishInitialWords) == sizeof(BlowfishState),
              "the initial words fill the state exactly: P, then S0..S3");

// One pass of the 16 rounds, P taken in the order the caller writes out
// (forwards to encipher, backwards to decipher). The words stay in locals and each round updates one half in
// place, so there is no swap: after round i the halves have simply traded
// roles. The caller's output (r ^ last, l) undoes the final swap.
#define BLOWFISH_ROUND_PAIR(a, b)        \
    r ^= BlowfishRound(state, l) ^ p[a]; \
    l ^= BlowfishRound(state, r) ^ p[b]

inline void EncipherWords(const BlowfishState* state, std::uint32_t& left, std::uint32_t& right) {
    const std::uint32_t* p = state->p;
    std::uint32_t l = left ^ p[0];
    std::uint32_t r = right;
    BLOWFISH_ROUND_PAIR(1, 2);
    BLOWFISH_ROUND_PAIR(3, 4);
    BLOWFISH_ROUND_PAIR(5, 6);
    BLOWFISH_ROUND_PAIR(7, 8);
    BLOWFISH_ROUND_PAIR(9, 10);
    BLOWFISH_ROUND_PAIR(11, 12);
    BLOWFISH_ROUND_PAIR(13, 14);
    BLOWFISH_ROUND_PAIR(15, 16);
    left = r ^ p[17];
    right = l;
}

inline void DecipherWords(const BlowfishState* state, std::uint32_t& left, std::uint32_t& right) {
    const std::uint32_t* p = state->p;
    std::uint32_t l = left ^ p[17];
    std::uint32_t r = right;
    BLOWFISH_ROUND_PAIR(16, 15);
    BLOWFISH_ROUND_PAIR(14, 13);
    BLOWFISH_ROUND_PAIR(12, 11);
    BLOWFISH_ROUND_PAIR(10, 9);
    BLOWFISH_ROUND_PAIR(8, 7);
    BLOWFISH_ROUND_PAIR(6, 5);
    BLOWFISH_ROUND_PAIR(4, 3);
    BLOWFISH_ROUND_PAIR(2, 1);
    left = r ^ p[0];
    right = l;
}

#undef BLOWFISH_ROUND_PAIR

}  // namespace

void BlowfishSetKey(BlowfishState* state, const unsigned char* key, std::size_t keyLength) {
    std::memcpy(state->s, kBlowfishInitialWords + 18, sizeof state->s);

    // Each P word takes the next four key bytes, the first the most
    // significant; the key repeats and the cycle runs on across words.
    std::size_t j = 0;
    for (int i = 0; i < 18; ++i) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4 && keyLength != 0; ++k) {
            word = (word << 8) | key[j];
            if (++j == keyLength) j = 0;
        }
        state->p[i] = kBlowfishInitialWords[i] ^ word;
    }

    // The running block replaces P and then every S box word, pair by pair,
    // each encipherment using the words replaced so far.
    std::uint32_t l = 0;
    std::uint32_t r = 0;
    for (int i = 0; i < 18; i += 2) {
        EncipherWords(state, l, r);
        state->p[i] = l;
        state->p[i + 1] = r;
    }
    for (auto& box : state->s) {
        for (int i = 0; i < 256; i += 2) {
            EncipherWords(state, l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

void BlowfishEncipher(const BlowfishState* state, std::uint32_t* left, std::uint32_t* right) {
    EncipherWords(state, *left, *right);
}

void BlowfishDecipher(const BlowfishState* state, std::uint32_t* left, std::uint32_t* right) {
    DecipherWords(state, *left, *right);
}

void BlowfishWipe(BlowfishState* state) {
    std::memset(state, 0, sizeof *state);
#if defined(__GNUC__) || defined(__clang__)
    // Tells the compiler the zeroed memory is read here, so the memset is
    // not a dead store it may remove.
    __asm__ __volatile__("" : : "r"(state) : "memory");
#else
    volatile unsigned char* bytes = reinterpret_cast<volatile unsigned char*>(state);
    for (std::size_t i = 0; i < sizeof *state; ++i) bytes[i] = 0;
#endif
}
