/*
 * Tracks where in the file each line handed out by the text reader lies. ReadWatched sits between
 * the reader and the file: it counts the bytes handed out, keeps the first two bytes and notes the
 * first 0x1A. RecordLine, passed to ReadNextRecord as the observer, stores each line's number,
 * byte span and text in a ring of kKeptLines slots. Both hold pointers to the stream, so
 * StartRecordStream must come first, and the stream must not move afterward.
 */
#include "config_tool/model/record_stream.h"

#include <algorithm>
#include <cstring>

namespace {

long ReadWatched(void* context, unsigned char* buffer, std::size_t size) {
    auto* stream = static_cast<RecordStream*>(context);
    const long count = stream->file.read(stream->file.context, buffer, size);
    // A negative count is a read error. Both a negative count and zero are passed on uncounted, so
    // the reader sees the end.
    if (count < 0) stream->readFailed = true;
    if (count <= 0) return count;
    const auto length = static_cast<std::size_t>(count);
    // Keeps the bytes at file offsets 0 and 1 across reads. If the first read gives one byte, it
    // fills firstBytes[0], and the next read's buffer[0] becomes firstBytes[1].
    while (stream->firstBytesSeen < sizeof stream->firstBytes && stream->firstBytesSeen < stream->handedOut + length) {
        stream->firstBytes[stream->firstBytesSeen] = buffer[stream->firstBytesSeen - stream->handedOut];
        ++stream->firstBytesSeen;
    }
    if (stream->endOfFileMark == kNoEndOfFileMark) {
        const auto* mark = static_cast<const unsigned char*>(std::memchr(buffer, kEndOfFileByte, length));
        // Only the first 0x1A is kept. Its offset is handedOut plus its position in this buffer.
        if (mark != nullptr) stream->endOfFileMark = stream->handedOut + static_cast<std::uint64_t>(mark - buffer);
    }
    stream->handedOut += length;
    return count;
}

// The bytes the reader has taken are those handed to it less those still
// waiting in its buffer. When it met 0x1A it drops its buffer, so what it
// has taken then is everything up to the 0x1A, not beyond.
std::uint64_t ConsumedBytes(const RecordStream* stream) {
    const TextLineReader& reader = stream->reader;
    // With 100 bytes handed out and 30 still buffered, 70 have been consumed. If a 0x1A sits at
    // offset 50, the min gives 50.
    return std::min<std::uint64_t>(stream->handedOut - (reader.end - reader.position), stream->endOfFileMark);
}

void RecordLine(void* context, const TextLineReader* reader, const char* line, std::size_t length) {
    auto* stream = static_cast<RecordStream*>(context);
    // Lines are contiguous: each begins where the one before it ended, and the first begins at 0.
    const std::uint64_t begin = stream->linesRead == 0 ? 0 : RecentLine(*stream, 0).end;
    TracedLine& slot = stream->lines[stream->linesRead % kKeptLines];
    slot.lineNumber = reader->lineNumber;
    slot.begin = begin;
    slot.end = ConsumedBytes(stream);
    slot.text.assign(line, length);
    ++stream->linesRead;
}

}  // namespace

void StartRecordStream(RecordStream* stream, ByteSource file) {
    stream->file = file;
    stream->handedOut = 0;
    stream->endOfFileMark = kNoEndOfFileMark;
    stream->firstBytesSeen = 0;
    stream->readFailed = false;
    stream->observer = RecordLineObserver{RecordLine, stream};
    stream->linesRead = 0;
    StartTextLineReader(&stream->reader, ByteSource{ReadWatched, stream});
}

bool StreamNextRecord(RecordStream* stream, RawRecord* record) {
    return ReadNextRecord(&stream->reader, record, &stream->observer);
}

const TracedLine& RecentLine(const RecordStream& stream, std::size_t back) {
    // Slots rotate by read count. With six reads, back 1 is read index 4, which is slot 0.
    return stream.lines[(stream.linesRead - 1 - back) % kKeptLines];
}

const TracedLine& LineAt(const RecordStream& stream, std::uint64_t index) { return stream.lines[index % kKeptLines]; }

bool IsRestOf(const TracedLine& later, const TracedLine& earlier) {
    return !later.text.empty() && later.lineNumber == earlier.lineNumber;
}

bool EndsWithLineFeed(const TracedLine& line) { return !line.text.empty() && line.text.back() == '\n'; }

bool IsCutShort(const TracedLine& line, const ByteRanges& file) {
    unsigned char next = 0;
    return !EndsWithLineFeed(line) && ReadRange(file, line.end, &next, 1) == 1 && next != kEndOfFileByte;
}

bool HeadLineIsRest(const RecordStream& stream) {
    return stream.linesRead >= 3 && IsRestOf(RecentLine(stream, 1), RecentLine(stream, 2));
}

bool EntryLineIsRest(const RecordStream& stream) {
    return stream.linesRead >= 2 && IsRestOf(RecentLine(stream, 0), RecentLine(stream, 1));
}

bool StartsWithUtf16Mark(const RecordStream& stream) {
    if (stream.firstBytesSeen < 2) return false;
    const unsigned char a = stream.firstBytes[0];
    const unsigned char b = stream.firstBytes[1];
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

std::uint64_t ReadToTheEnd(RecordStream* stream) {
    unsigned char buffer[kTextLineReaderBufferSize];
    // Calls ReadWatched directly, bypassing the reader, so these bytes still add to handedOut. The
    // bytes the reader had buffered were counted when they were handed to it.
    while (ReadWatched(stream, buffer, sizeof buffer) > 0) {}
    return stream->handedOut;
}
