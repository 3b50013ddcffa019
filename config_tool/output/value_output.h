#pragma once

// get: the value of the selected record.

#include <optional>
#include <ostream>
#include <string>

#include "config_tool/model/file_note.h"
#include "config_tool/model/file_record.h"

// What get warns of: the value is not what a usable file holds, and the
// record looks meant to be the launcher's while the launcher reads an
// earlier one.
struct GetWarnings {
    std::optional<Note> value;
    std::optional<FileRecord> earlierLaunchersRecord;
};

// On standard error, a line each: "vestropa-config: FILE: warning: ...".
void WriteGetWarnings(std::ostream& err, const std::string& file, const GetWarnings& warnings);

// The value as it is, whatever it holds; or {"record": {...}, "notes": [the
// warnings]}. get names its record: a secret is shown.
void WriteValue(std::ostream& out, const FileRecord& record, const std::string& value, const GetWarnings& warnings,
                bool json);
