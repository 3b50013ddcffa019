/*
 * Turns hex text into bytes or a 64-bit word, and bytes into a string, so expected values can be
 * written compactly.
 */
#pragma once

// Hexadecimal helpers for writing test data the way vectors are published.

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<unsigned char> HexToBytes(const std::string& hex) {
    std::vector<unsigned char> bytes;
    // Pairs are read from the start; an odd last digit is dropped, so "ABC" gives the single byte
    // 0xAB.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

inline std::uint64_t HexToWord64(const std::string& hex) { return std::stoull(hex, nullptr, 16); }

inline std::string BytesToText(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
