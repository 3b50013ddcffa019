#pragma once

// get: the value of the selected record.

#include <optional>
#include <ostream>
#include <string>

#include "file_note.h"
#include "file_record.h"

// The value as it is, whatever it holds; or {"record":
// {...}, "notes": [the warning, if any]}. get names its record: a secret
// is shown.
void WriteValue(std::ostream& out, const FileRecord& record, const std::string& value,
                const std::optional<Note>& warning, bool json);
