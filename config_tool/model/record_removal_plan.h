#pragma once

// A record taken out of the file: its head line and its entry line, line
// ends included; every other byte stays. Planned on the file's bytes, read
// as a stream, never held whole.

#include <cstdint>
#include <optional>
#include <string>

#include "config_tool/model/byte_sources.h"
#include "config_tool/model/file_record.h"
#include "config_tool/model/record_selection.h"
#include "config_tool/model/value_edit_plan.h"
#include "config_tool/splice/byte_splice.h"

struct RecordRemoval {
    FileRecord record;  // the record removed, as it was
    std::string value;  // its value, deciphered
    bool shiftedPairing = false;
    // For the launcher's record: the record the launcher reads once it is
    // gone (none: it looks for VESTROPA_.EXE), its value deciphered.
    std::optional<FileRecord> launchersRecordAfter;
    std::string launchersValueAfter;
    std::string variantProgramAfter;  // the program the launcher starts then
    ByteSplice splice;                // the record's two lines replaced by nothing
};

// Fills `removal` and returns true when the selected record's two lines
// can be taken out so that every other record reads as before. Otherwise
// false, with `refusal` filled: no record selected; a record whose lines
// pair otherwise than they look (a blank or over-long line before it, or
// one of its lines over-long); the launcher's record where the record the
// launcher reads without it names no program (or there is none), unless
// `options.allowNoProgram`, with what the launcher would read without it.
bool PlanRecordRemoval(const ByteRanges& file, const RecordSelector& selector, const ValueEditOptions& options,
                       RecordRemoval* removal, EditRefusal* refusal);
