#pragma once

#include <cstdint>

#include "config/record_fields.h"
#include "config/text_line_reader.h"

// The record a lookup found: number, section and key as read from the file,
// the value deciphered. Each buffer holds the longest text its line can give
// (a head line holds at most 199 characters, an entry line 399, and an entry
// line's value deciphers to at most 200 bytes), so nothing is ever cut.
struct ConfigRecordFields {
    std::int32_t number;
    char section[200];
    char key[400];
    char value[201];
};

// Filled by every LookupRecordValue; empty (number 0, texts empty) when
// nothing matched or the file could not be read.
extern ConfigRecordFields ConfigRecord;

// Leaves in ConfigRecord the first record of the file at `path` whose section
// equals `section`, or whose key equals `key`, or whose number equals
// `number`, with its value deciphered.
void LookupRecordValue(const char* section, const char* key, std::int32_t number, const char* path);

// LookupRecordValue on the text of `source` instead of a file, into `record`.
void LookupRecordInSource(ByteSource source, const char* section, const char* key, std::int32_t number,
                          ConfigRecordFields* record);

// What a lookup leaves in `record` for the record it found (`found`), or for
// none (null): the fields, the value deciphered up to its first zero byte.
void TakeFoundRecord(const RawRecord* found, ConfigRecordFields* record);
