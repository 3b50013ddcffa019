#pragma once

// Every record of a file in file order, the way the launcher's walk reads
// them, and the notes on the file: read as a stream, each record handed to
// a sink as it is read, so memory does not grow with the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/text_line_reader.h"
#include "config_tool/model/file_note.h"
#include "config_tool/model/file_record.h"

struct ListedRecord {
    FileRecord record;
    std::string value;  // deciphered, as the lookup gives it
    // A run of identical empty records (head and entry lines blank, the
    // same text each) is handed over once, as its first record: the run
    // ends on line `lastLine` and stands for `count` records. So a file of
    // line feeds lists a handful of items, not one a record. The
    // launcher's record is never part of a run.
    long lastLine = 0;  // 0: a record on its own
    std::uint64_t count = 1;
};

// Told of each record as it is read; false stops the listing (the output
// is gone). A sink without a function takes nothing, and values are then
// deciphered only where a note needs them.
struct RecordSink {
    bool (*take)(void* context, const ListedRecord& record) = nullptr;
    void* context = nullptr;
};

// The notes on lines kept in a listing, at most: a file of any size may
// have a problem on every line, and memory must not grow with it. The
// notes found at the end of the walk (on the whole file, the end-of-file
// mark, the launcher's record) are kept beside them.
inline constexpr std::size_t kMostLineNotes = 1000;

struct RecordListing {
    std::vector<Note> notes;                      // in line order, notes on the whole file first
    std::uint64_t notesLeftOut = 0;               // notes on lines past kMostLineNotes, counted only
    std::optional<ListedRecord> launchersRecord;  // the record the launcher takes
    std::string variantProgram;                   // the program the launcher starts for its value
    bool usable = false;  // the launcher reads a database system that names a program it can start
    std::size_t records = 0;
    // The first record whose key names a secret (IsSecretKey): its head
    // line (0: none) and key.
    long firstSecretLine = 0;
    std::string firstSecretKey;
    bool readFailed = false;  // a read error ended the text early
    bool stopped = false;     // the sink stopped it
};

RecordListing ListRecords(ByteSource file, RecordSink sink = {});

// What a usable file would not give for the value of `record` (deciphered:
// `value`; `entryLine` its entry line as read, zero bytes kept), told as a
// note on its entry line, as check tells it: a zero byte where the
// launcher's reading of the line ends, an entry line without a line end, a
// value field that is no encipherment and, for the launcher's record, a
// name no program has.
std::optional<Note> ValueNote(const FileRecord& record, const std::string& value, const std::string& entryLine);
