#include "text_line_reader.h"

namespace {

constexpr int kEndOfText = -1;
constexpr unsigned char kEndOfFileMark = 0x1A;

// The next byte of the source without taking it, refilling the buffer when
// it is used up.
int PeekRawByte(TextLineReader* reader) {
    if (reader->position == reader->end) {
        if (reader->ended) return kEndOfText;
        const long count = reader->source.read(reader->source.context, reader->buffer, sizeof reader->buffer);
        if (count <= 0) {
            reader->ended = true;
            return kEndOfText;
        }
        reader->position = 0;
        reader->end = static_cast<std::size_t>(count) < sizeof reader->buffer ? static_cast<std::size_t>(count)
                                                                               : sizeof reader->buffer;
    }
    return reader->buffer[reader->position];
}

// The next character of the text-mode translation, or kEndOfText.
int TakeTextChar(TextLineReader* reader) {
    const int byte = PeekRawByte(reader);
    if (byte == kEndOfText) return kEndOfText;
    if (byte == kEndOfFileMark) {
        reader->ended = true;
        reader->position = reader->end;
        return kEndOfText;
    }
    ++reader->position;
    // Looking one byte ahead may refill the buffer; the carriage return has
    // been taken already, so nothing held is lost.
    if (byte == '\r' && PeekRawByte(reader) == '\n') {
        ++reader->position;
        return '\n';
    }
    return byte;
}

}  // namespace

void StartTextLineReader(TextLineReader* reader, ByteSource source) {
    reader->source = source;
    reader->position = 0;
    reader->end = 0;
    reader->ended = false;
    reader->lineFeeds = 0;
    reader->lineNumber = 0;
}

std::size_t ReadTextLine(TextLineReader* reader, char* line, std::size_t size) {
    if (size == 0) return 0;
    reader->lineNumber = reader->lineFeeds + 1;
    std::size_t count = 0;
    while (count + 1 < size) {
        const int c = TakeTextChar(reader);
        if (c == kEndOfText) break;
        line[count++] = static_cast<char>(c);
        if (c == '\n') {
            ++reader->lineFeeds;
            break;
        }
    }
    line[count] = '\0';
    return count;
}
