#pragma once

// Which record get and set work on.
//
// With no field given, the launcher's own record: the one its lookup takes.
// With fields given, the first record whose given fields all match, byte
// for byte. With `lookup`, the product's own lookup instead: the first
// record with any one of section, key or number, those left out taken from
// the launcher's request ("", "DB_SYSTEM", 0), to predict what a program of
// the product reads.

#include <cstdint>
#include <optional>
#include <string>

#include "config_tool/model/file_record.h"
#include "config_tool/model/record_stream.h"

// What the user asked for, its texts as the file's bytes.
struct RecordSelector {
    std::optional<std::string> section;
    std::optional<std::string> key;
    std::optional<std::int32_t> number;
    bool lookup = false;
    std::optional<long> headLine;  // --line: the record whose head line is this line, as show prints it
};

// True when the user gave a section, a key or a number.
bool HasFields(const RecordSelector& selector);

// True when the selector takes its record with a lookup (fields OR-ed):
// --lookup, or no field given; never with a head line, which names one
// record alone.
bool UsesLookup(const RecordSelector& selector);

// The lookup's request, for a selector that UsesLookup.
LookupRequest LookupRequestOf(const RecordSelector& selector);

// A line that makes the lines after it pair one later than they look: a
// blank line, or the rest of an over-long line, counts as a line of a
// record.
struct PairingShift {
    enum Kind { kNone, kBlankLine, kLongLine } kind = kNone;
    long line = 0;
};

struct Selection {
    bool found = false;
    FileRecord record;  // when found
    // The record the launcher takes, when it comes before the one found.
    std::optional<FileRecord> earlierLaunchersRecord;
    // The last line up to the record found that shifts the pairing.
    PairingShift shift;
    // When nothing was found: the first section and key of the file that
    // equal the ones asked for but for the letter case of a to z.
    std::optional<std::string> sectionInOtherCase;
    std::optional<std::string> keyInOtherCase;
    // When nothing was found: the first two lines that look like a record
    // that would be selected, read otherwise because `hidingShift` (a line
    // before them) shifts the pairing.
    std::optional<FileRecord> hiddenByShift;
    PairingShift hidingShift;
};

// Walks `stream` (just started) to the selected record and stops there: its
// lines are the last two the stream read. Reads no further than that.
Selection SelectRecord(RecordStream* stream, const RecordSelector& selector);

// The record the launcher reads instead of the one found, where that one
// looks meant to be the launcher's (its section is "", its key DB_SYSTEM or
// its number 0) and an earlier record is the launcher's.
std::optional<FileRecord> LauncherReadsInstead(const Selection& selection);
