#pragma once

// The launcher's own walk over a record file, read as a stream, that also
// tells for the last lines it read where their bytes lie in the file. The
// walk reads in text mode (CR LF as LF, a lone CR kept, 0x1A the end), so a
// line's place cannot be had from its text alone: it is taken from how far
// the reader has consumed the bytes after each line. Memory stays the same
// whatever the file's size: only the last kKeptLines lines are kept.
//
//   RecordStream stream;
//   StartRecordStream(&stream, source);
//   RawRecord record;
//   while (StreamNextRecord(&stream, &record)) { RecentLine(stream, 1) is its head line ... }

#include <cstddef>
#include <cstdint>
#include <string>

#include "config/record_walk.h"
#include "config_tool/model/byte_sources.h"

// One line as the reader handed it out: a whole line, or one piece of a line
// longer than the reader takes at once; an empty text when the text had
// ended.
struct TracedLine {
    long lineNumber = 0;      // physical line (from 1) on which it starts
    std::uint64_t begin = 0;  // its bytes in the file: [begin, end), line end included
    std::uint64_t end = 0;
    std::string text;  // as read: CR LF as LF, zero bytes kept
};

// The walk reads two lines a record; four cover the record just read, the
// one before it, and the line before its head line.
inline constexpr std::size_t kKeptLines = 4;

inline constexpr std::uint64_t kNoEndOfFileMark = UINT64_MAX;

struct RecordStream {
    ByteSource file;              // where the bytes come from
    std::uint64_t handedOut;      // bytes handed to the reader so far
    std::uint64_t endOfFileMark;  // offset of the first 0x1A seen, or kNoEndOfFileMark
    unsigned char firstBytes[2];  // the file's first two bytes, as far as there are any
    std::size_t firstBytesSeen;
    bool readFailed;  // the source reported a read error, which ended the text
    TextLineReader reader;
    RecordLineObserver observer;   // points at this stream: a stream stays where it was started
    TracedLine lines[kKeptLines];  // the last lines read, by their number modulo kKeptLines
    std::uint64_t linesRead;       // reads so far, empty ones included
};

void StartRecordStream(RecordStream* stream, ByteSource file);

// ReadNextRecord on the stream: after each call, true or false, two more
// lines have been read (at the end both or the second are empty).
bool StreamNextRecord(RecordStream* stream, RawRecord* record);

// The line read `back` reads ago (0: the last), for back < kKeptLines and
// back < linesRead.
const TracedLine& RecentLine(const RecordStream& stream, std::size_t back);

// The line with index `index` (from 0) among all lines read, for one of the
// last kKeptLines.
const TracedLine& LineAt(const RecordStream& stream, std::uint64_t index);

// Whether `later`, read right after `earlier`, is the rest of it: a line
// longer than the reader takes is handed out in pieces, each after the
// first read as a line of its own, all on one physical line. A read at the
// end of the text yields nothing and is no rest.
bool IsRestOf(const TracedLine& later, const TracedLine& earlier);

bool EndsWithLineFeed(const TracedLine& line);

// Whether `line`, read from `file`, is cut short: it has no line end,
// though the text goes on after it (a byte follows, and it is no 0x1A):
// the line is longer than the reader takes, and its rest is read as the
// next line.
bool IsCutShort(const TracedLine& line, const ByteRanges& file);

// For the record just read: its head line is the rest of the line before
// it, or its entry line the rest of its head line. Either pairs the record
// across a cut line, not as the file shows it.
bool HeadLineIsRest(const RecordStream& stream);
bool EntryLineIsRest(const RecordStream& stream);

// True when the file starts with a UTF-16 byte-order mark (FF FE or FE FF).
bool StartsWithUtf16Mark(const RecordStream& stream);

// Reads the rest of the file after the walk has ended, counting its bytes
// without keeping them: the size of the whole file.
std::uint64_t ReadToTheEnd(RecordStream* stream);
