#pragma once

// Runs the product's walk and lookup on file bytes held in memory and gives
// the results in the model's terms, so a test can hold them to the model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/record_lookup.h"
#include "config/record_walk.h"
#include "tests/support/memory_source.h"
#include "tests/support/record_model.h"

inline std::vector<model::Record> WalkInMemory(const std::string& file, std::size_t chunk) {
    MemorySource memory{file, chunk};
    TextLineReader reader;
    StartTextLineReader(&reader, SourceOf(&memory));
    std::vector<model::Record> records;
    RawRecord raw;
    while (ReadNextRecord(&reader, &raw)) {
        records.push_back({raw.headLineNumber, raw.entryLineNumber, raw.number, raw.section, raw.key, raw.value});
    }
    return records;
}

inline model::Found FoundOf(const ConfigRecordFields& record) {
    return {record.number, record.section, record.key, record.value};
}

inline model::Found LookupInMemory(const std::string& file, const model::Request& request, std::size_t chunk) {
    MemorySource memory{file, chunk};
    ConfigRecordFields record;
    std::memset(&record, 0x55, sizeof record);  // the lookup must empty it itself
    LookupRecordInSource(SourceOf(&memory), request.section.c_str(), request.key.c_str(), request.number, &record);
    return FoundOf(record);
}

// The walk and the lookup agree with the model on `file`.
inline void ExpectAgreesWithModel(const std::string& file, const model::Request& request, std::size_t chunk) {
    EXPECT_EQ(WalkInMemory(file, chunk), model::Walk(file));
    EXPECT_EQ(LookupInMemory(file, request, chunk), model::Lookup(file, request));
}
