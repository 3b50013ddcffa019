#include "listing_output.h"

#include "text_quoting.h"

std::string ListingText(const RecordListing& listing) {
    std::string text;
    for (const ListedRecord& record : listing.records) {
        text += RecordSummaryText(record.record) + ", value " + QuoteText(record.value) +
                (record.takenByLauncher ? "  <- the launcher's record\n" : "\n");
    }
    if (listing.records.empty()) text += "no records\n";
    for (const ListingNote& note : listing.notes) text += "note: " + note.text + "\n";
    return text;
}

std::string ListingJson(const RecordListing& listing) {
    std::string records = "[";
    for (const ListedRecord& record : listing.records) {
        std::string json = "{";
        AppendRecordSummaryJson(&json, record.record);
        AppendJsonMember(&json, "valueHex", JsonString(record.hexValue));
        AppendJsonMember(&json, "value", JsonString(record.value));
        AppendJsonMember(&json, "takenByLauncher", record.takenByLauncher ? "true" : "false");
        AppendJsonElement(&records, json + "}");
    }
    std::string notes = "[";
    for (const ListingNote& note : listing.notes) {
        std::string json = "{";
        AppendJsonMember(&json, "line", std::to_string(note.line));
        AppendJsonMember(&json, "text", JsonString(note.text));
        AppendJsonElement(&notes, json + "}");
    }
    std::string json = "{";
    AppendJsonMember(&json, "records", records + "]");
    AppendJsonMember(&json, "notes", notes + "]");
    return json + "}\n";
}
