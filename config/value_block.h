#pragma once

// What deciphering and enciphering a value share: the byte order of a
// block.

#include <cstdint>

// A block's 8 bytes are two words, left from bytes 0..3 and right from
// bytes 4..7, each least significant byte first. (The cipher's published
// vectors write each half most significant byte first.)
inline std::uint32_t LoadLittleEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

inline void StoreLittleEndian(std::uint32_t word, unsigned char* bytes) {
    bytes[0] = static_cast<unsigned char>(word);
    bytes[1] = static_cast<unsigned char>(word >> 8);
    bytes[2] = static_cast<unsigned char>(word >> 16);
    bytes[3] = static_cast<unsigned char>(word >> 24);
}
