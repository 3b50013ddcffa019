#pragma once

// Follows the launcher's own walk over a file held in memory and tells, for
// every line the reader hands out, where its bytes lie in the file. The walk
// reads the file in text mode (CR LF as LF, a lone CR kept, 0x1A the end),
// so a line's place in the file cannot be had from its text alone: it is
// taken from how far the reader has consumed the bytes after each line.
//
//   RecordTrace trace;
//   StartRecordTrace(&trace, bytes);
//   RawRecord record;
//   while (TraceNextRecord(&trace, &record)) { trace.lines.end()[-2] is its head line ... }

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_string_source.h"
#include "record_walk.h"

// One line as the reader handed it out: a whole line, or one piece of a line
// longer than the reader takes at once.
struct TracedLine {
    long lineNumber;    // physical line (from 1) on which it starts
    std::size_t begin;  // its bytes in the file: [begin, end), line end included
    std::size_t end;
    std::string text;  // as read: CR LF as LF, zero bytes kept
};

struct RecordRequest {
    std::string section;
    std::string key;
    std::int32_t number;
};

// The request of the launcher, and the defaults of get and set.
RecordRequest LauncherRequest();

struct RecordTrace {
    ByteStringSource source;
    std::size_t textEnd;  // where the text ends: the first 0x1A, or the size
    TextLineReader reader;
    RecordLineObserver observer;    // points at this trace: a trace stays where it was started
    std::vector<TracedLine> lines;  // every line read so far, in order, empty reads included
};

// `bytes` must outlive the trace.
void StartRecordTrace(RecordTrace* trace, const std::string& bytes);

// ReadNextRecord and FindMatchingRecord on the traced file. After a true
// result the last two entries of `lines` are the record's head and entry
// lines.
bool TraceNextRecord(RecordTrace* trace, RawRecord* record);
bool TraceMatchingRecord(RecordTrace* trace, const RecordRequest& request, RawRecord* record);

// The byte 0x1A that ends the text, or npos.
std::size_t EndOfFileMarkOffset(const std::string& bytes);
