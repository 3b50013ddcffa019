#pragma once

// Walks the records of a record file in order: each call reads the next two
// lines, a head line of at most 199 characters and an entry line of at most
// 399. A longer line is read in pieces and its rest counts as the next line,
// which shifts the pairing of the lines after it; the last line of an odd
// count is never examined.
//
//   TextLineReader reader;
//   StartTextLineReader(&reader, source);
//   RawRecord record;
//   while (ReadNextRecord(&reader, &record)) { ... }

#include "config/record_fields.h"
#include "config/text_line_reader.h"

// Told of every line the walk reads, head and entry lines alike, right after
// the read, with the line as the reader handed it out (`length` characters,
// zero bytes included; 0 when the text had ended). Lets a caller map the
// records back to the bytes of the file.
struct RecordLineObserver {
    void (*lineRead)(void* context, const TextLineReader* reader, const char* line, std::size_t length);
    void* context;
};

// Fills `record` from the next pair of lines. False when the entry line
// yields nothing (end of the text or a read error); `record` then holds
// nothing of use.
bool ReadNextRecord(TextLineReader* reader, RawRecord* record, const RecordLineObserver* observer = nullptr);

// Walks to the first record that MatchRecord takes. False when none does.
bool FindMatchingRecord(TextLineReader* reader, const char* section, const char* key, std::int32_t number,
                        RawRecord* record, const RecordLineObserver* observer = nullptr);
