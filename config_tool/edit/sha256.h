#pragma once

// The SHA-256 digest (FIPS 180-4) of bytes handed in piece by piece. An
// edit takes it of the file before it plans the change and of the file's
// bytes as it copies them, so it tells whether another program changed the
// file meanwhile without holding the file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();

    void Add(std::string_view bytes);

    // The digest of everything added; the object is spent afterwards.
    Digest Finish();

private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> block_{};
    std::size_t filled_ = 0;    // bytes of `block_` taken
    std::uint64_t length_ = 0;  // bytes added in all
};
