/*
 * Pairs the lines of a record file into records and walks them in order until one matches a
 * lookup. Each record takes two reads, each reported to an optional observer. The reader's
 * lineNumber is captured after each read, so a record keeps where both of its lines start.
 */
#include "config/record_walk.h"

namespace {

std::size_t ReadObservedLine(TextLineReader* reader, char* line, std::size_t size, const RecordLineObserver* observer) {
    const std::size_t length = ReadTextLine(reader, line, size);
    if (observer != nullptr) observer->lineRead(observer->context, reader, line, length);
    return length;
}

}  // namespace

bool ReadNextRecord(TextLineReader* reader, RawRecord* record, const RecordLineObserver* observer) {
    char headLine[kHeadLineSize];
    char entryLine[kEntryLineSize];
    // Whether the head line yields anything does not matter: when it does
    // not, neither does the entry line.
    ReadObservedLine(reader, headLine, sizeof headLine, observer);
    // Captured before the entry line is read, because the next read moves lineNumber on.
    record->headLineNumber = reader->lineNumber;
    if (ReadObservedLine(reader, entryLine, sizeof entryLine, observer) == 0) return false;
    record->entryLineNumber = reader->lineNumber;
    ParseRecordLines(headLine, entryLine, record);
    return true;
}

bool FindMatchingRecord(TextLineReader* reader, const char* section, const char* key, std::int32_t number,
                        RawRecord* record, const RecordLineObserver* observer) {
    while (ReadNextRecord(reader, record, observer)) {
        if (MatchRecord(record, section, key, number)) return true;
    }
    return false;
}
