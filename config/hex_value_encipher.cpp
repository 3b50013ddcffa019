/*
 * Turns plain text into hexadecimal text in 8-byte blocks, the last block zero-filled. Each block
 * is loaded as two little-endian words, enciphered and stored back, and every byte is written as
 * two digits, high four bits first. EncipherHexValue sets up the shared g_blowfishState around
 * this work and wipes it afterwards.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include "config/hex_value.h"
#include "config/value_block.h"
#include "platform/text/hex_digits.h"

// Kept apart from the decipherment: the launcher never enciphers, and this
// file would bring std::string and the heap into its link.
std::string EncipherHexValueWith(const BlowfishState* state, std::string_view plain) {
    std::string hex;
    // Room for 16 characters per started block: 9 plain bytes take two blocks, so 32 characters.
    hex.reserve((plain.size() + 7) / 8 * 16);
    for (std::size_t offset = 0; offset < plain.size(); offset += 8) {
        // Zero-initialised, so a short last block is padded with zero bytes.
        unsigned char block[8] = {};
        const std::size_t take = plain.size() - offset < 8 ? plain.size() - offset : 8;
        std::memcpy(block, plain.data() + offset, take);
        std::uint32_t left = LoadLittleEndian(block);
        std::uint32_t right = LoadLittleEndian(block + 4);
        BlowfishEncipher(state, &left, &right);
        StoreLittleEndian(left, block);
        StoreLittleEndian(right, block + 4);
        for (unsigned char byte : block) {
            hex += kHexDigits[byte >> 4];
            hex += kHexDigits[byte & 0x0F];
        }
    }
    return hex;
}

std::string EncipherHexValue(std::string_view plain, const char* key) {
    SetUpValueKey(&g_blowfishState, key);
    std::string hex = EncipherHexValueWith(&g_blowfishState, plain);
    BlowfishWipe(&g_blowfishState);
    return hex;
}
