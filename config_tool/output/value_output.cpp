/*
 * Prints get's result. Warnings go to standard error through WriteGetWarnings, and the value goes
 * to standard output through WriteValue, either raw or as one JSON object holding the record and
 * its notes. The two warnings of GetWarnings are worded alike in both places, by NoteText and
 * EarlierLaunchersRecordText.
 */
#include "config_tool/output/value_output.h"

#include "config_tool/output/display_text.h"
#include "config_tool/output/json_writer.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/note_output.h"
#include "config_tool/output/record_output.h"

void WriteGetWarnings(std::ostream& err, const std::string& file, const GetWarnings& warnings) {
    if (warnings.value) WriteWarning(err, file, NoteText(*warnings.value));
    if (warnings.earlierLaunchersRecord)
        WriteWarning(err, file, EarlierLaunchersRecordText(*warnings.earlierLaunchersRecord));
    // An empty text means no bytes were reported as lacking in the code page, so no third line is
    // written.
    const std::string unmapped = UnmappedBytesText();
    if (!unmapped.empty()) WriteWarning(err, file, unmapped);
}

void WriteValue(std::ostream& out, const FileRecord& record, const std::string& value, const GetWarnings& warnings,
                bool json) {
    if (!json) {
        // As it is, for scripts, whatever it holds: a warning on standard
        // error tells of control characters.
        out << FileTextForDisplay(value) << "\n";
        return;
    }
    // The record first: its texts tell which bytes the code page lacks.
    const std::string shown = RecordJson(record, value, true);
    std::string notes = "[";
    // Notes gathered earlier in the run come first, then get's own warnings in the order
    // WriteGetWarnings writes them.
    AppendGivenNotesJson(&notes);
    if (warnings.value) AppendJsonElement(&notes, NoteJson(*warnings.value));
    if (warnings.earlierLaunchersRecord) {
        // This note is tied to the earlier record's head line and carries no problem field, hence
        // the nullptr.
        AppendJsonElement(&notes, NoteJson("earlierLaunchersRecord", warnings.earlierLaunchersRecord->headLine, nullptr,
                                           EarlierLaunchersRecordText(*warnings.earlierLaunchersRecord)));
    }
    std::string text = "{";
    AppendJsonMember(&text, "record", shown);
    AppendJsonMember(&text, "notes", notes + "]");
    out << text << "}\n";
}
