#pragma once

// Which record get and set work on.
//
// With no field given, the launcher's own record: the one its lookup takes.
// With fields given, the first record whose given fields all match, byte
// for byte. With `lookup`, the product's own lookup instead: the first
// record with any one of section, key or number, those left out taken from
// the launcher's request ("", "DB_SYSTEM", 0), to predict what a program of
// the product reads.

#include <cstdint>
#include <optional>
#include <string>

#include "record_trace.h"

struct RecordSelector {
    std::optional<std::string> section;
    std::optional<std::string> key;
    std::optional<std::int32_t> number;
    bool lookup = false;
};

// The product's lookup for `request`.
RecordSelector LookupSelector(const RecordRequest& request);

// True when the selector takes its record with the product's lookup (OR-ed
// fields): --lookup, or no field given.
bool UsesLookup(const RecordSelector& selector);

// The lookup's request, for a selector that UsesLookup.
RecordRequest LookupRequestOf(const RecordSelector& selector);

// Walks `trace` to the selected record. After a true result the last two
// entries of trace->lines are its head and entry lines.
bool TraceSelectedRecord(RecordTrace* trace, const RecordSelector& selector, RawRecord* record);

// True when the launcher's own lookup takes the record whose head line is
// `headLine`.
bool IsLaunchersRecord(const std::string& bytes, long headLine);

// Why no record of `bytes` is selected, with a hint when one would be but
// for the letter case: `no record with key 'db_name' ('DB_NAME' exists:
// keys are compared byte for byte)`.
std::string NoSelectedRecordReason(const std::string& bytes, const RecordSelector& selector);

// The selector in words: "the launcher's record", "the record with section
// 'GENERAL' and key 'INSTALL_DIR'", "the first record with section '', key
// 'DB_SYSTEM' or number 0".
std::string DescribeSelector(const RecordSelector& selector);
