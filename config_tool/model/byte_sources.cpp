/*
 * Adapts the supplies of bytes to the ByteSource and ByteRanges callback pairs: a file read in
 * order, memory read at any offset, and streams that walk a ByteRanges from the start, one of them
 * with a range replaced by new bytes. Each callback casts its void* context back to the struct
 * that ReadFrom or RangesOf paired it with, so that struct must outlive the source. Stream
 * positions advance only by the bytes actually delivered.
 */
#include "config_tool/model/byte_sources.h"

#include <algorithm>
#include <cstring>

#include "platform/launcher/platform.h"

namespace {

// A count must fit a long, also where a long has 32 bits.
constexpr std::size_t kMostAtOnce = 1u << 30;

long ReadFile(void* context, unsigned char* buffer, std::size_t size) {
    return PlatformRead(static_cast<ConfigFile*>(context)->descriptor, buffer, size);
}

long ReadMemoryAt(void* context, std::uint64_t offset, unsigned char* buffer, std::size_t size) {
    const std::string_view bytes = *static_cast<const std::string_view*>(context);
    // An offset at or past the end means the end. It also keeps the cast below from truncating,
    // since the offset is then less than a size_t size.
    if (offset >= bytes.size()) return 0;
    const auto at = static_cast<std::size_t>(offset);
    // For example, with size 4096 and 10 bytes left, 10 are copied.
    const std::size_t count = std::min({size, bytes.size() - at, kMostAtOnce});
    // Raw bytes for the line reader, not a text: no terminator belongs here.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(buffer, bytes.data() + at, count);
    return static_cast<long>(count);
}

long ReadStream(void* context, unsigned char* buffer, std::size_t size) {
    auto* stream = static_cast<RangeStream*>(context);
    const long count = stream->ranges.read(stream->ranges.context, stream->offset, buffer, size);
    // A count of 0 or -1 leaves the offset where it was.
    if (count > 0) stream->offset += static_cast<std::uint64_t>(count);
    return count;
}

// Before the range the file's bytes, then the new ones, then the file's
// after the range.
long ReadSpliced(void* context, unsigned char* buffer, std::size_t size) {
    auto* stream = static_cast<SplicedStream*>(context);
    const ByteSplice& splice = *stream->splice;
    // A single call takes one piece only: either a range of the file's bytes or a part of
    // splice.bytes, never both.
    const SplicedPiece piece = SplicedPieceAt(splice, stream->at, size);
    long count;
    if (piece.fromFile) {
        count = stream->ranges.read(stream->ranges.context, piece.from, buffer, piece.length);
    } else {
        std::memcpy(buffer, splice.bytes.data() + piece.from, piece.length);
        count = static_cast<long>(piece.length);
    }
    // As in ReadStream, `at` moves only by the bytes delivered.
    if (count > 0) stream->at += static_cast<std::uint64_t>(count);
    return count;
}

}  // namespace

bool OpenConfigFile(const std::string& path, ConfigFile* file) {
    file->descriptor = PlatformOpenFileToRead(path.c_str(), &file->refused);
    return file->descriptor >= 0;
}

void CloseConfigFile(ConfigFile* file) {
    if (file->descriptor >= 0) PlatformClose(file->descriptor);
    // The descriptor is set to -1 after closing, so a second call closes nothing.
    file->descriptor = -1;
}

ByteSource ReadFrom(ConfigFile* file) { return ByteSource{ReadFile, file}; }

ByteRanges RangesOf(const std::string_view* bytes) {
    // The const_cast only fits the pointer into void*; ReadMemoryAt reads through it as const and
    // never writes.
    return ByteRanges{ReadMemoryAt, const_cast<std::string_view*>(bytes)};
}

long ReadRange(const ByteRanges& ranges, std::uint64_t offset, unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    // Short reads are repeated until `size` is met. For example, reads of 60 and then 40 give 100,
    // while 60 and then 0 give 60. An error returns -1 and drops whatever was read before it.
    while (done < size) {
        const long count = ranges.read(ranges.context, offset + done, buffer + done, size - done);
        if (count < 0) return -1;
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<long>(done);
}

ByteSource ReadFrom(RangeStream* stream) { return ByteSource{ReadStream, stream}; }

ByteSource ReadFrom(SplicedStream* stream) { return ByteSource{ReadSpliced, stream}; }
