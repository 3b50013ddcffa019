#include "record_walk.h"

bool ReadNextRecord(TextLineReader* reader, RawRecord* record) {
    char headLine[kHeadLineSize];
    char entryLine[kEntryLineSize];
    // Whether the head line yields anything does not matter: when it does
    // not, neither does the entry line.
    ReadTextLine(reader, headLine, sizeof headLine);
    record->headLineNumber = reader->lineNumber;
    if (ReadTextLine(reader, entryLine, sizeof entryLine) == 0) return false;
    record->entryLineNumber = reader->lineNumber;
    ParseRecordLines(headLine, entryLine, record);
    return true;
}

bool FindMatchingRecord(TextLineReader* reader, const char* section, const char* key, std::int32_t number,
                        RawRecord* record) {
    while (ReadNextRecord(reader, record)) {
        if (MatchRecord(record, section, key, number)) return true;
    }
    return false;
}
