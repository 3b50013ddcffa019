/*
 * Writes show's and check's results in words or JSON. show streams its records: ShowSink hands out
 * a RecordSink whose callback writes each record as it is read, and FinishShow then writes the
 * notes and closes. ShowPrinter carries the state shared by these calls: whether the JSON opening
 * is written, whether any record was, and a line buffer reused from record to record. Both paths
 * call StartShow, so the opening appears once, whichever comes first. WriteCheck writes check's
 * whole answer in one call.
 */
#include "config_tool/output/listing_output.h"

#include "config_tool/output/display_text.h"
#include "config_tool/output/json_writer.h"
#include "config_tool/output/note_output.h"
#include "config_tool/output/record_output.h"

namespace {

void StartShow(ShowPrinter* printer) {
    // Text mode has no header, so only JSON writes anything here; the started flag is set either
    // way.
    if (printer->json && !printer->started) *printer->out << R"({"records":[)";
    printer->started = true;
}

bool ShowRecord(void* context, const ListedRecord& listed) {
    auto* printer = static_cast<ShowPrinter*>(context);
    std::ostream& out = *printer->out;
    StartShow(printer);
    // A count above 1 stands for a run of alike records from the head line to lastLine, written as
    // one.
    const bool run = listed.count > 1;
    if (printer->json) {
        std::string json = RecordJson(listed.record, listed.value, printer->showSecrets);
        if (run) {
            // The run's lastLine and count go into the record's own object. With the brace gone
            // the last character is not '{', so each appended member gets its comma.
            json.pop_back();  // the closing brace
            AppendJsonMember(&json, "lastLine", std::to_string(listed.lastLine));
            AppendJsonMember(&json, "count", std::to_string(listed.count));
            json += "}";
        }
        // The array was opened by StartShow; anyRecord puts a comma before every element but the
        // first.
        out << (printer->anyRecord ? "," : "") << json;
    } else {
        // One write a record, from one buffer kept from record to record:
        // show's output is as long as the file.
        std::string& line = printer->line;
        line.clear();
        if (run) {
            line += "lines " + std::to_string(listed.record.headLine) + " to " + std::to_string(listed.lastLine) +
                    " (" + std::to_string(listed.count) + " empty records alike), each: ";
            AppendRecordFieldsText(&line, listed.record);
        } else {
            AppendRecordText(&line, listed.record);
        }
        line += ", value ";
        AppendRecordValueText(&line, listed.record, listed.value, printer->showSecrets);
        line += listed.record.isLaunchersRecord ? "  <- the launcher's record\n" : "\n";
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    printer->anyRecord = true;
    // A failed stream returns false, which tells the reader to stop listing.
    return static_cast<bool>(out);
}

}  // namespace

RecordSink ShowSink(ShowPrinter* printer) { return RecordSink{ShowRecord, printer}; }

void FinishShow(ShowPrinter* printer, const RecordListing& listing) {
    std::ostream& out = *printer->out;
    // With no records read, this still writes {"records":[ so the array below closes something.
    StartShow(printer);
    if (printer->json) {
        out << R"(],"notes":)" << GivenAndFileNotesJson(listing.notes);
        // The count of notes left out appears only when it is positive, in JSON as in text.
        if (listing.notesLeftOut > 0) out << R"(,"notesLeftOut":)" << listing.notesLeftOut;
        out << "}\n";
        return;
    }
    if (!printer->anyRecord) out << "no records\n";
    out << NotesText(listing.notes) << NotesLeftOutText(listing.notesLeftOut);
    WriteUnmappedBytesNote(out);
}

void WriteCheck(std::ostream& out, const RecordListing& listing, bool json, bool showSecrets) {
    const std::optional<ListedRecord>& launchers = listing.launchersRecord;
    if (json) {
        std::string text = "{";
        AppendJsonMember(&text, "usable", JsonBool(listing.usable));
        AppendJsonMember(&text, "record",
                         launchers ? RecordJson(launchers->record, launchers->value, showSecrets) : "null");
        AppendJsonMember(
            &text, "variantProgram",
            launchers ? VariantProgramJson(launchers->record, listing.variantProgram, showSecrets) : "null");
        AppendJsonMember(&text, "notes", GivenAndFileNotesJson(listing.notes));
        if (listing.notesLeftOut > 0) AppendJsonMember(&text, "notesLeftOut", std::to_string(listing.notesLeftOut));
        out << text << "}\n";
        return;
    }
    if (launchers) {
        out << "launcher's record: " << RecordText(launchers->record)
            << "\ndatabase system: " << RecordValueText(launchers->record, launchers->value, showSecrets)
            << ", variant program " << RecordValueText(launchers->record, listing.variantProgram, showSecrets) << "\n";
    } else {
        out << "launcher's record: none\n";
    }
    out << NotesText(listing.notes) << NotesLeftOutText(listing.notesLeftOut);
    WriteUnmappedBytesNote(out);
    out << (listing.usable ? "usable: the launcher reads a database system it can start a program for\n"
                           : "not usable: the launcher would not start a variant program from this file\n");
}
