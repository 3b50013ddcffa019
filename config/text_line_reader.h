#pragma once

#include <cstddef>

// The record file is read in text mode by this reader on every platform, so
// a file reads the same on Windows and POSIX:
// - a carriage return directly before a line feed is dropped (CR LF reads
//   as LF), any other carriage return stays an ordinary character;
// - the byte 0x1A ends the file: nothing after it is read;
// - lines come out bounded like fgets with a buffer of n bytes: at most
//   n - 1 characters, the line feed included when it fits; the rest of a
//   longer line comes back as the next line.
// Zero bytes are ordinary characters to the reader; a caller that takes a
// line as a terminated text sees it end there.

// Where the reader gets its bytes: `read` puts up to `size` bytes into
// `buffer` and returns their count, 0 at the end, or a negative value on a
// read error, which ends the reading like the end.
struct ByteSource {
    long (*read)(void* context, unsigned char* buffer, std::size_t size);
    void* context;
};

// The byte that ends the file's text.
inline constexpr unsigned char kEndOfFileByte = 0x1A;

// Fixed: the reader never holds more of the file than this. One page, so a
// record file of the usual size is read with a single read call.
inline constexpr std::size_t kTextLineReaderBufferSize = 4096;

struct TextLineReader {
    ByteSource source;
    unsigned char buffer[kTextLineReaderBufferSize];
    std::size_t position;  // next byte of `buffer` not yet taken
    std::size_t end;       // bytes of `buffer` filled by the last read
    bool ended;            // end of the source, a read error or 0x1A met
    long lineFeeds;        // line feeds handed out so far
    long lineNumber;       // physical line (from 1) on which the last line read starts
};

void StartTextLineReader(TextLineReader* reader, ByteSource source);

// Reads the next line into `line` (`size` bytes, at least 2) and terminates
// it. Returns the count of characters stored, 0 when the text has ended
// before the first one. A piece of an over-long line keeps the physical line
// number of its line in reader->lineNumber.
std::size_t ReadTextLine(TextLineReader* reader, char* line, std::size_t size);
