#pragma once

// add and remove: their reports and warnings. Their refusals and failures
// are set's (set_output.h), told for their command.

#include <ostream>
#include <string>

#include "config_tool/edit/config_edit.h"
#include "config_tool/model/record_add_plan.h"
#include "config_tool/model/record_removal_plan.h"

// The new record, its value, for the launcher's record the program it
// starts, a note where the file's last line was ended first, and how the
// record reached the file (or would, in a dry run); or the same as one JSON
// object, add's warnings among its notes. A secret's value, and the
// program named after it, masked unless `showSecrets`.
void WriteAddReport(std::ostream& out, const RecordAdd& add, const std::string& value, const ConfigEditResult& result,
                    bool json, bool showSecrets);

// On standard error, before the report: a name that misses the mapping by
// its letter case, a name no program has (written by request), a record
// that looks meant to be the launcher's where the launcher reads an
// earlier one, and a value stored as the bytes given.
void WriteAddWarnings(std::ostream& err, const std::string& file, const RecordAdd& add, const std::string& value,
                      bool showSecrets);

// The record removed, its value, for the launcher's record the record and
// program the launcher takes without it, and how the file changed; or the
// same as one JSON object.
void WriteRemovalReport(std::ostream& out, const RecordRemoval& removal, const ConfigEditResult& result, bool json,
                        bool showSecrets);
