#pragma once

// A new record at the end of the file: its head line ";SECTION;" and its
// entry line "NUMBER;KEY;HEX", in the file's own line ends, a line end
// first where the file's last line has none. Planned on the file's bytes,
// read as a stream, never held whole.
//
//   ;DATABASE;
//   3;DB_PASSWORD;9436E252931294EB

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config_tool/model/byte_sources.h"
#include "config_tool/model/file_record.h"
#include "config_tool/model/value_edit_plan.h"
#include "config_tool/model/value_problems.h"
#include "config_tool/splice/byte_splice.h"

// The record asked for, its texts as the file's bytes.
struct NewRecord {
    std::string section;
    std::string key;
    std::int32_t number = 0;
};

struct RecordAdd {
    FileRecord record;  // the new record as the launcher's walk will read it
    // As for a value set: on the launcher's record, a name no program has
    // (written by request) and a name that misses the mapping by its letter
    // case; where it looks meant to be the launcher's, the record the
    // launcher reads instead.
    NameProblem nameProblem = NameProblem::kNone;
    bool missesMappingByCase = false;
    std::optional<FileRecord> earlierLaunchersRecord;
    std::string variantProgram;  // on the launcher's record, the program the launcher starts for it
    // The file's last line had no line end: it gets one first, and the
    // record it ends (its lines `endedRecord`), whose value the launcher
    // read as empty, is read with its value from then on.
    long lineEndAddedTo = 0;
    std::optional<FileRecord> endedRecord;
    bool crLf = false;  // the new lines end in CR LF, as the file's do; else LF
    ByteSplice splice;  // at the file's end, nothing replaced: the new lines
};

// Fills `add` and returns true when the record can be appended so that
// the launcher's walk reads it back as asked, with exactly `value`: it
// reads the new bytes again to make sure. Otherwise false, with `refusal`
// filled: a record with this section and key exists (set changes it);
// empty fields or fields that hold ";", a line break or a zero byte; lines
// longer than the launcher reads; a file whose text ends at a 0x1A, or
// whose last line is a head line without its entry line, after which the
// new lines would pair otherwise than they look; on the launcher's record
// (no earlier record is), a name no program has unless
// `options.allowNoProgram`.
bool PlanRecordAdd(const ByteRanges& file, const NewRecord& wanted, std::string_view value,
                   const ValueEditOptions& options, RecordAdd* add, EditRefusal* refusal);
