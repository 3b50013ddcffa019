#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record_summary.h"

// Every record of a file in file order, the way the launcher's walk reads
// them, and the places where that reading differs from how the file looks
// or where the launcher would not get a database system it can use.
struct ListedRecord {
    RecordSummary record;
    std::string hexValue;  // as it stands in the file
    std::string value;     // deciphered, as the lookup gives it
    bool takenByLauncher;  // the record the launcher's lookup takes
};

struct ListingNote {
    long line;         // 0 for a note about the whole file
    std::string text;  // "line 9 is never examined: ..."
};

struct RecordListing {
    std::vector<ListedRecord> records;
    std::vector<ListingNote> notes;              // in line order
    std::optional<std::size_t> launchersRecord;  // its index in records
    bool usable;  // the launcher reads a database system that names a program it can start
};

RecordListing ListRecords(const std::string& bytes);
