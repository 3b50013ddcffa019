/*
 * Renders a RecordListing as text or JSON for two commands: show, which lists every record, and
 * check, which gives the launcher's record and the verdict. JSON is built by string concatenation:
 * each object opens with "{", its members go in through AppendJsonMember or AppendJsonElement, and
 * the caller closes it. Notes render the same way for both commands. launchersRecord is an index
 * into listing.records.
 */
#include "listing_output.h"

#include "display_text.h"
#include "text_quoting.h"
#include "value_problems.h"

namespace {

std::string NotesText(const RecordListing& listing) {
    std::string text;
    for (const ListingNote& note : listing.notes) text += "note: " + note.text + "\n";
    return text;
}

std::string NotesJson(const RecordListing& listing) {
    std::string notes = "[";
    for (const ListingNote& note : listing.notes) {
        std::string json = "{";
        // A note whose line number is 0 or less belongs to no line and gets JSON null.
        AppendJsonMember(&json, "line", note.line > 0 ? std::to_string(note.line) : "null");
        AppendJsonMember(&json, "text", JsonString(note.text));
        AppendJsonElement(&notes, json + "}");
    }
    return notes + "]";
}

std::string RecordJson(const ListedRecord& record) {
    std::string json = "{";
    AppendRecordSummaryJson(&json, record.record);
    // Both the hex form and the value go out, so bytes that do not show as text can still be read.
    AppendJsonMember(&json, "valueHex", JsonFileText(record.hexValue));
    AppendJsonMember(&json, "value", JsonFileText(record.value));
    AppendJsonMember(&json, "takenByLauncher", record.takenByLauncher ? "true" : "false");
    return json + "}";
}

}  // namespace

std::string ListingText(const RecordListing& listing) {
    std::string text;
    for (const ListedRecord& record : listing.records) {
        text += RecordSummaryText(record.record) + ", value " + QuoteFileText(record.value) +
                (record.takenByLauncher ? "  <- the launcher's record\n" : "\n");
    }
    // An empty listing still prints a line, and then any notes.
    if (listing.records.empty()) text += "no records\n";
    return text + NotesText(listing);
}

std::string ListingJson(const RecordListing& listing) {
    std::string records = "[";
    for (const ListedRecord& record : listing.records) AppendJsonElement(&records, RecordJson(record));
    std::string json = "{";
    AppendJsonMember(&json, "records", records + "]");
    AppendJsonMember(&json, "notes", NotesJson(listing));
    return json + "}\n";
}

std::string CheckText(const RecordListing& listing) {
    std::string text;
    if (listing.launchersRecord) {
        // launchersRecord indexes listing.records and must lie within its size.
        const ListedRecord& record = listing.records[*listing.launchersRecord];
        text += "launcher's record: " + RecordSummaryText(record.record) +
                "\ndatabase system: " + QuoteFileText(record.value) + ", variant program " +
                QuoteFileText(VariantProgramFor(record.value)) + "\n";
    } else {
        text += "launcher's record: none\n";
    }
    text += NotesText(listing);
    return text + (listing.usable ? "usable: the launcher reads a database system it can start a program for\n"
                                  : "not usable: the launcher would not start a variant program from this file\n");
}

std::string CheckJson(const RecordListing& listing) {
    std::string json = "{";
    AppendJsonMember(&json, "usable", listing.usable ? "true" : "false");
    if (listing.launchersRecord) {
        const ListedRecord& record = listing.records[*listing.launchersRecord];
        AppendJsonMember(&json, "launchersRecord", RecordJson(record));
        AppendJsonMember(&json, "variantProgram", JsonFileText(VariantProgramFor(record.value)));
    } else {
        // Both keys stay present with null, so the object has the same members whether or not a
        // record was found.
        AppendJsonMember(&json, "launchersRecord", "null");
        AppendJsonMember(&json, "variantProgram", "null");
    }
    AppendJsonMember(&json, "notes", NotesJson(listing));
    return json + "}\n";
}
