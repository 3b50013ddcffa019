#pragma once

// show and check in words and in JSON.

#include <ostream>
#include <string>

#include "config_tool/model/record_listing.h"

// show: one line a record, written as each record is read, then one line a
// note; or {"records": [...], "notes": [...]}. Nothing is written before
// the first record or the end, so a file that fails to open writes none.
struct ShowPrinter {
    std::ostream* out;
    bool json;
    bool showSecrets;
    bool started = false;
    bool anyRecord = false;
    std::string line{};  // the text of the record being written
};

RecordSink ShowSink(ShowPrinter* printer);  // false once the output fails
void FinishShow(ShowPrinter* printer, const RecordListing& listing);

// check: the launcher's record, the database system and its program, the
// notes, and the verdict; or {"usable": ..., "record": the launcher's
// record or null, "variantProgram": {...} or null, "notes": [...]}. A
// secret's value, and the program named after it, masked unless
// `showSecrets`.
void WriteCheck(std::ostream& out, const RecordListing& listing, bool json, bool showSecrets);
