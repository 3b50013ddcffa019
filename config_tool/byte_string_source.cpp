#include "byte_string_source.h"

#include <algorithm>
#include <cstring>

namespace {

long ReadSome(void* context, unsigned char* buffer, std::size_t size) {
    auto* source = static_cast<ByteStringSource*>(context);
    const std::size_t count = std::min(size, source->bytes->size() - source->handedOut);
    // Raw bytes for the line reader, not a text: no terminator belongs here.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(buffer, source->bytes->data() + source->handedOut, count);
    source->handedOut += count;
    return static_cast<long>(count);
}

}  // namespace

ByteSource ReadFromByteString(ByteStringSource* source) { return ByteSource{ReadSome, source}; }
