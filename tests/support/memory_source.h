#pragma once

// A ByteSource over bytes in memory that hands them out at most `chunk` at
// a time, so tests can cut the text at every place a refill may fall, and
// can fail with a read error once its bytes are out.

#include <algorithm>
#include <cstring>
#include <string>

#include "config/text_line_reader.h"

struct MemorySource {
    std::string bytes;
    std::size_t chunk = 1 << 20;
    bool failAtEnd = false;
    std::size_t position = 0;
};

inline long ReadFromMemory(void* context, unsigned char* buffer, std::size_t size) {
    auto* memory = static_cast<MemorySource*>(context);
    const std::size_t left = memory->bytes.size() - memory->position;
    if (left == 0) return memory->failAtEnd ? -1 : 0;
    const std::size_t count = std::min({size, memory->chunk, left});
    std::memcpy(buffer, memory->bytes.data() + memory->position, count);
    memory->position += count;
    return static_cast<long>(count);
}

inline ByteSource SourceOf(MemorySource* memory) { return ByteSource{ReadFromMemory, memory}; }
