#pragma once

// The options of get and set that select a record, and the record they
// select.

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "command_line.h"
#include "record_selection.h"
#include "record_summary.h"

inline const std::initializer_list<std::string_view> kSelectorOptions = {"--section", "--key", "--number", "--lookup",
                                                                         "--json"};

// The selector the options of `line` give, their texts as the file's bytes.
// On a text the file cannot hold, reports wrong usage on `err`, leaves the
// status in `status` and returns false.
bool SelectorOf(const CommandLine& line, RecordSelector* selector, std::ostream& err, int* status);

struct SelectedRecord {
    RawRecord record;      // as the file holds it: the value still enciphered
    bool launchersRecord;  // the record the launcher's own lookup takes
};

bool SelectRecord(const std::string& bytes, const RecordSelector& selector, SelectedRecord* selected);

// The record's place and fields, and whether it is the launcher's, as a
// JSON object.
std::string SelectedRecordJson(const RecordSummary& record, bool launchersRecord);
inline std::string SelectedRecordJson(const SelectedRecord& selected) {
    return SelectedRecordJson(SummarizeRecord(selected.record), selected.launchersRecord);
}
