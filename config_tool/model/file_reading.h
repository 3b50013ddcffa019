#pragma once

// Whole readings of a configuration file by its path, opened as the
// launcher opens it and closed again: the record a selector takes (get),
// and every record with the notes on the file (show, check). What cannot
// be opened or read comes back as the problem, for the output to word.

#include <optional>
#include <string>

#include "config_tool/model/file_note.h"
#include "config_tool/model/file_problem.h"
#include "config_tool/model/record_listing.h"
#include "config_tool/model/record_selection.h"

struct RecordReading {
    std::optional<FileProblem> problem;  // the file cannot be opened or read: nothing else is filled
    Selection selection;
    std::string value;  // the record found, deciphered, as the lookup gives it
    // What keeps the value from being what a usable file holds (ValueNote),
    // and the record the launcher reads instead where the one found looks
    // meant to be its own (LauncherReadsInstead).
    std::optional<Note> valueNote;
    std::optional<FileRecord> earlierLaunchersRecord;
};

// Reads `path` up to the record `selector` takes, and no further.
RecordReading ReadRecord(const std::string& path, const RecordSelector& selector);

// Lists the records of `path` into `listing`, each handed to `sink` as it
// is read; with `safetyNotes`, the notes on what keeps the file's secrets
// (AddFileSafetyNotes) come after them. The problem where the file cannot
// be opened or read.
std::optional<FileProblem> ListFile(const std::string& path, RecordSink sink, bool safetyNotes, RecordListing* listing);
