#pragma once

#include <string>
#include <vector>

#include "record_summary.h"

// Every record of a file in file order, the way the launcher's walk reads
// them, and the places where that reading differs from how the file looks.
struct ListedRecord {
    RecordSummary record;
    std::string hexValue;  // as it stands in the file
    std::string value;     // deciphered, as the lookup gives it
    bool takenByLauncher;  // the record the launcher's lookup takes
};

struct ListingNote {
    long line;
    std::string text;
};

struct RecordListing {
    std::vector<ListedRecord> records;
    std::vector<ListingNote> notes;  // in line order
};

RecordListing ListRecords(const std::string& bytes);
