#pragma once

#include <cstdint>
#include <string>

#include "record_fields.h"

// A record as the walk read it, but for its value: where it stands and how
// it reads.
struct RecordSummary {
    long headLine;
    long entryLine;
    std::int32_t number;
    std::string section;
    std::string key;
};

RecordSummary SummarizeRecord(const RawRecord& record);

// lines 5,6: number 3, section 'DATABASE', key 'DB_SYSTEM'
std::string RecordSummaryText(const RecordSummary& record);

// Appends its members, "headLine" to "key", to a JSON object under construction.
void AppendRecordSummaryJson(std::string* json, const RecordSummary& record);
