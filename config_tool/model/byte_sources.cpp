#include "byte_sources.h"

#include <algorithm>
#include <cstring>

#include "platform.h"

namespace {

long ReadFile(void* context, unsigned char* buffer, std::size_t size) {
    return PlatformRead(static_cast<ConfigFile*>(context)->descriptor, buffer, size);
}

long ReadPieces(void* context, unsigned char* buffer, std::size_t size) {
    auto* bytes = static_cast<BytePieces*>(context);
    while (bytes->piece < bytes->count && bytes->at == bytes->pieces[bytes->piece].size()) {
        ++bytes->piece;
        bytes->at = 0;
    }
    if (bytes->piece == bytes->count) return 0;
    const std::string_view piece = bytes->pieces[bytes->piece];
    const std::size_t count = std::min(size, piece.size() - bytes->at);
    // Raw bytes for the line reader, not a text: no terminator belongs here.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(buffer, piece.data() + bytes->at, count);
    bytes->at += count;
    return static_cast<long>(count);
}

}  // namespace

bool OpenConfigFile(const std::string& path, ConfigFile* file) {
    file->descriptor = PlatformOpenFileToRead(path.c_str(), &file->refused);
    return file->descriptor >= 0;
}

void CloseConfigFile(ConfigFile* file) {
    if (file->descriptor >= 0) PlatformClose(file->descriptor);
    file->descriptor = -1;
}

ByteSource ReadFrom(ConfigFile* file) { return ByteSource{ReadFile, file}; }

ByteSource ReadFrom(BytePieces* bytes) { return ByteSource{ReadPieces, bytes}; }
