#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every record of a file in file order, the way the launcher's walk reads
// them, and the places where that reading differs from how the file looks.
struct ListedRecord {
    long headLine;
    long entryLine;
    std::int32_t number;
    std::string section;
    std::string key;
    std::string hexValue;      // as it stands in the file
    std::string value;         // deciphered, as the lookup gives it
    bool takenByLauncher;      // the record the launcher's lookup takes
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
