#pragma once

// A note on a record file: a place where the launcher reads the file
// otherwise than it looks, or would not get a database system it can use.
// The output words it; here it is a kind, its line and its values.

#include <cstdint>
#include <string>

#include "config_tool/model/value_problems.h"
#include "platform/files/file_exposure.h"

enum class NoteKind {
    kUtf16,              // the file starts with a UTF-16 byte-order mark (line 1)
    kOtherForm,          // a line in the "[section]" or "key=value" form
    kCarriageReturns,    // a CR with more of the line after it: CR line ends, which the launcher reads past
    kBlankLine,          // a blank line, which shifts the pairing of the lines after it
    kLongLine,           // longer than the reader takes (`limit`): its rest is the next line
    kZeroByte,           // the launcher's reading of the line ends at a zero byte
    kNoLineEnd,          // an entry line without line end: its value reads as empty
    kNeverExamined,      // a last head line without an entry line
    kEndOfFileMark,      // a byte 0x1A at `offset`, `bytesAfter` bytes after it never read
    kValueField,         // `value` is wrong with the entry line's value field (`length` characters;
                         // for kIgnoredTail, those after its blocks)
    kNoLaunchersRecord,  // no record has section "", key DB_SYSTEM or number 0 (line 0)
    kShiftedRecord,      // the launcher's record, lines `line`,`entryLine`, pairs otherwise than it looks
    kProgramName,        // `name` keeps the launcher's database system from naming a program it can start
    kSecretReadable,     // the record at `line`, key `key`, holds a secret, and `exposure` may read the file
    kLeftoverTemporary,  // `path`, a replacement a set killed before it ended left beside the file (line 0)
};

// The same note on consecutive lines (blank lines, over-long lines, lines
// with a zero byte) or on the entry lines of consecutive records (the same
// value-field problem) is one note: a run from `line` to `lastLine`, on
// `count` lines. So a file's notes grow with its kinds of oddity, not with
// its size.
struct Note {
    NoteKind kind;
    long line;                                 // the line it is about (from 1); 0 for the whole file
    long lastLine = 0;                         // a run's last line; 0 for a note on one line
    std::uint64_t count = 1;                   // the lines the note stands for: more than 1 for a run
    long entryLine = 0;                        // kShiftedRecord
    std::uint64_t limit = 0;                   // kLongLine: the characters read of such a line (199 or 399;
                                               // 0 for a run of head and entry lines alike)
    std::uint64_t offset = 0;                  // kEndOfFileMark
    std::uint64_t bytesAfter = 0;              // kEndOfFileMark
    ValueProblem value = ValueProblem::kNone;  // kValueField
    std::uint64_t length = 0;                  // kValueField: the value field's characters
    NameProblem name = NameProblem::kNone;     // kProgramName
    std::string key = {};                      // kSecretReadable
    FileExposure exposure = {};                // kSecretReadable
    std::string path = {};                     // kLeftoverTemporary
};
