#pragma once

// A new value for the selected record, worked out on the file's bytes in
// memory, as the range of bytes that changes. Only the value field of that
// record's entry line changes; every other byte, line ends included, stays
// as it was.

#include <cstdint>
#include <string>
#include <string_view>

#include "file_record.h"
#include "record_selection.h"

struct ValueEdit {
    FileRecord record;             // the record that changes, as it was
    std::string oldValue;          // its value before, deciphered, as the lookup gives it
    bool unchanged = false;        // the record holds the value already: nothing to write
    bool pairedOtherwise = false;  // its lines pair otherwise than they look: a blank or extra line before them
    // The bytes [offset, offset + length) of the file become `hexText`.
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string hexText;
};

// Why a value cannot be written so that it reads back as written.
enum class EditRefusalKind {
    kValueZeroByte,         // the value holds a zero byte, where the lookup would end it
    kValueLineBreak,        // the value holds a line break
    kNoRecord,              // `selection` found nothing
    kPairedAcrossLongLine,  // the record read from `line` pairs across an over-long line
    kEntryLineTooLong,      // the entry line (`line`) is longer than the launcher reads
    kEntryLineZeroByte,     // the entry line holds a zero byte
    kNoLineEnd,             // the entry line is the last of the text and has no line end
    kNoValueField,          // the entry line has fewer than two ";"
    kEmptyKeyField,         // the entry line's key field is empty: it would change with the value
    kValueTooLong,          // the entry line would be `lineLength` characters; `fits` bytes would fit (0: none)
    kEntryLineNotInBytes,   // the entry line's text is not its bytes
    kNoReadBack,            // the new bytes would not give the value back
};

struct EditRefusal {
    EditRefusalKind kind = EditRefusalKind::kNoRecord;
    long line = 0;
    std::uint64_t lineLength = 0;
    std::uint64_t fits = 0;
    Selection selection;
};

// Fills `edit` and returns true when `value` (bytes for the file) can be
// written so that the record is read back with exactly `value` from the new
// bytes: it finds the record again in them, and with the lookup too where
// the record is the lookup's. Otherwise false, with `refusal` filled.
bool PlanValueEdit(std::string_view bytes, const RecordSelector& selector, std::string_view value, ValueEdit* edit,
                   EditRefusal* refusal);
