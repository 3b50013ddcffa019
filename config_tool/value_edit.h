#pragma once

#include <string>
#include <string_view>

#include "record_selection.h"
#include "record_summary.h"

// A new value for the selected record, worked out on the file's bytes in
// memory. Only the value field of that record's entry line changes; every
// other byte, line ends included, stays as it was.
struct ValueEdit {
    std::string bytes;     // the whole new file; the old bytes when the value is the same
    RecordSummary record;  // the record that changes
    std::string oldValue;  // its value before, deciphered, as the lookup gives it
    bool launchersRecord;  // the record the launcher's own lookup takes
    bool unchanged;        // the record holds `value` already: nothing to write
    bool pairedOtherwise;  // its lines pair otherwise than they look: a blank or extra line before them
};

// Fills `edit` and returns true when the value can be written so that the
// record is read back with exactly `value` from the new bytes (which it
// checks by finding the record again, and with the lookup where the record
// is the lookup's). `value` is bytes for the file. Otherwise returns false
// with the reason in `error`, and `edit` is of no use.
bool PlanValueEdit(const std::string& bytes, const RecordSelector& selector, std::string_view value, ValueEdit* edit,
                   std::string* error);
