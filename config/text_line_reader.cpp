#include "config/text_line_reader.h"

#include <cstring>

namespace {

constexpr int kEndOfText = -1;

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
    if (byte == kEndOfFileByte) {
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
        // Bytes that text mode keeps as they are go over in one run; the
        // byte that ends the run (line feed, carriage return, 0x1A or the
        // end of the buffer) takes the translation one character at a time.
        const unsigned char* run = reader->buffer + reader->position;
        const std::size_t room = size - 1 - count;
        const std::size_t held = reader->end - reader->position;
        std::size_t length = 0;
        while (length < held && length < room && run[length] != '\n' && run[length] != '\r' &&
               run[length] != kEndOfFileByte) {
            ++length;
        }
        std::memcpy(line + count, run, length);
        count += length;
        reader->position += length;
        if (count + 1 == size) break;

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
