#pragma once

// A new value for the selected record, worked out on the file's bytes as
// the range of bytes that changes. Only the value field of that record's
// entry line changes; every other byte, line ends included, stays as it
// was. The file is read as a stream, and in ranges, never held whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config_tool/model/byte_sources.h"
#include "config_tool/model/file_record.h"
#include "config_tool/model/record_selection.h"
#include "config_tool/model/stored_text.h"
#include "config_tool/model/value_problems.h"
#include "config_tool/splice/byte_splice.h"

struct ValueEdit {
    FileRecord record;            // the record that changes, as it was
    std::string oldValue;         // its value before, deciphered, as the lookup gives it
    bool unchanged = false;       // the field is the value's encipherment already: nothing to write
    bool shiftedPairing = false;  // its lines pair otherwise than they look: a blank or extra line before them
    // On the launcher's record, a name no program has (written by request),
    // and a name that misses the mapping by its letter case ("mssql").
    NameProblem nameProblem = NameProblem::kNone;
    NameProblem oldNameProblem = NameProblem::kNone;  // the same for the old value
    bool missesMappingByCase = false;
    // On the launcher's record, the variant program the launcher starts for
    // the new value and for the old one (empty on any other record).
    std::string variantProgram;
    std::string variantProgramBefore;
    // The value holds control characters (a tab), which get prints as they
    // are: told unless the launcher's record names no program for them.
    bool controlCharacters = false;
    // A blank at the value's start or end, told on a record other than the
    // launcher's (there it is a name no program has).
    OuterBlanks outerBlanks = OuterBlanks::kNone;
    // The record the launcher reads instead, where the selected one looks
    // meant to be it (its section is "", its key DB_SYSTEM or its number 0).
    std::optional<FileRecord> earlierLaunchersRecord;
    // The old value field, as the file's bytes hold it, becomes the new
    // value's encipherment; nothing when `unchanged`.
    ByteSplice splice;
    // The characters after the old field's whole blocks that the launcher
    // does not read (" ;comment"): not part of the value, so the new field
    // leaves them out; the report names them.
    std::string droppedTail;
    // The value stored as the bytes given, read otherwise by a Windows
    // launcher (the command fills it: BytesStoredAsGiven).
    std::optional<BytesAsGiven> bytesAsGiven;
};

// Why a value cannot be written so that it reads back as written.
enum class EditRefusalKind {
    kValueZeroByte,         // the value holds a zero byte, where the lookup would end it
    kValueLineBreak,        // the value holds a line break
    kNoRecord,              // `selection` found nothing
    kShiftedPairing,        // the record's lines pair otherwise than they look, since `selection.shift`
    kNoProgramName,         // on the launcher's record, a name (`name`) no program has
    kPairedAcrossLongLine,  // the record read from `line` pairs across an over-long line
    kEntryLineTooLong,      // the entry line (`line`) is longer than the launcher reads
    kEntryLineZeroByte,     // the entry line holds a zero byte
    kNoLineEnd,             // the entry line is the last of the text and has no line end
    kEntryLineTextEnded,    // the entry line has no line end because a 0x1A right after it ends the text
    kNoValueField,          // the entry line has fewer than two ";"
    kEmptyKeyField,         // the entry line's key field is empty: it would change with the value
    kValueTooLong,          // the entry line would be `lineLength` characters; `fits` bytes would fit (0: none)
    kEntryLineNotInBytes,   // the entry line's text is not its bytes
    kNoReadBack,            // the new bytes would not give the value back
    // A new record (add):
    kRecordExists,      // a record with its section and key exists: `selection.record`
    kFieldEmpty,        // its `field` is empty, which no record's field can be and read so
    kFieldSemicolon,    // its `field` holds a ";", which separates the fields
    kFieldLineBreak,    // its `field` holds a line break
    kFieldZeroByte,     // its `field` holds a zero byte, where the launcher's reading of the line ends
    kHeadLineTooLong,   // its head line would be `lineLength` characters, more than the launcher reads
    kKeyTooLong,        // its entry line would be `lineLength` characters with no value fitting; a key of
                        // `fits` characters at most would leave room for one
    kTextEnded,         // the file's text ends at a 0x1A on `line`: a record after it is never read
    kNewRecordShifted,  // its lines would pair otherwise than they look: `selection.shift` (kNone: the
                        // file's last line is a head line without its entry line, `line`)
    // A record removed (remove):
    kRemovesLaunchersRecord,  // it is the launcher's record; `launchersRecordAfter` is what the launcher
                              // reads once it is gone, whose value has the problem `name`
};

// The fields of a record that a user gives.
enum class RecordField { kSection, kKey };

struct EditRefusal {
    EditRefusalKind kind = EditRefusalKind::kNoRecord;
    long line = 0;
    std::size_t lineLength = 0;
    std::size_t fits = 0;
    NameProblem name = NameProblem::kNone;
    Selection selection;
    RecordField field = RecordField::kSection;
    // kNoProgramName: `variantProgramAfter` is the program the launcher
    // would look for with the value.
    // kRemovesLaunchersRecord: the record the launcher reads without this
    // one (none: it looks for VESTROPA_.EXE), its lines as the file holds
    // them now, its value deciphered, and the variant program it starts.
    std::optional<FileRecord> launchersRecordAfter;
    std::string launchersValueAfter;
    std::string variantProgramAfter;
};

// Only a value of one line without zero bytes is a text every reader of the
// record takes the same. False with `refusal` filled otherwise.
bool CheckValueText(std::string_view value, EditRefusal* refusal);

struct ValueEditOptions {
    bool allowNoProgram = false;  // write a name no program has into the launcher's record
};

// Fills `edit` and returns true when `value` (bytes for the file) can be
// written so that the record is read back with exactly `value` from the new
// bytes: it finds the record again in them, and with the lookup too where
// the record is the lookup's. Otherwise false, with `refusal` filled. A
// record whose lines pair otherwise than they look is refused: the value
// would land where the file does not show it.
bool PlanValueEdit(const ByteRanges& file, const RecordSelector& selector, std::string_view value,
                   const ValueEditOptions& options, ValueEdit* edit, EditRefusal* refusal);

// The same on bytes in memory.
bool PlanValueEdit(std::string_view bytes, const RecordSelector& selector, std::string_view value,
                   const ValueEditOptions& options, ValueEdit* edit, EditRefusal* refusal);
