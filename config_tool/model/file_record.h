#pragma once

// A record of the configuration file as the tool reports it, and the
// lookup request the launcher and the product's programs make.

#include <cstdint>
#include <string>

#include "config/record_fields.h"

// A lookup: the first record whose section, key or number equals the
// request's (any one of them).
struct LookupRequest {
    std::string section;
    std::string key;
    std::int32_t number;
};

// The launcher's own request: section "", key "DB_SYSTEM" or number 0.
LookupRequest LauncherRequest();

bool MatchesRequest(const RawRecord& record, const LookupRequest& request);

// Where a record stands and how the launcher's walk reads it, its value as
// the file holds it.
struct FileRecord {
    long headLine = 0;
    long entryLine = 0;
    std::int32_t number = 0;
    std::string section;
    std::string key;
    std::string hexValue;
    bool isLaunchersRecord = false;  // the record the launcher's lookup takes
    bool secret = false;             // its key names a secret (IsSecretKey)
};

FileRecord FileRecordOf(const RawRecord& record, bool isLaunchersRecord);
// The same where it is known whether the key names a secret (IsSecretKey).
FileRecord FileRecordOf(const RawRecord& record, bool isLaunchersRecord, bool secret);
