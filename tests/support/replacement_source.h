#pragma once

// What a test writes as a replacement beside a target
// (PlatformWriteReplacement): `bytes`, handed out in buffers.

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files/platform_files.h"

inline ReplacementSource SourceOf(std::string bytes) {
    return [bytes = std::move(bytes), at = std::size_t{0}](char* buffer, std::size_t size, SystemFailure*) mutable {
        const std::size_t count = std::min(size, bytes.size() - at);
        // Raw bytes for a file, not a text: no terminator belongs here.
        // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
        std::memcpy(buffer, bytes.data() + at, count);
        at += count;
        return static_cast<long>(count);
    };
}
