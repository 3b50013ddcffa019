#include "listing_output.h"

#include "display_text.h"
#include "json_writer.h"
#include "note_output.h"
#include "record_output.h"

namespace {

void StartShow(ShowPrinter* printer) {
    if (printer->json && !printer->started) *printer->out << R"({"records":[)";
    printer->started = true;
}

bool ShowRecord(void* context, const ListedRecord& listed) {
    auto* printer = static_cast<ShowPrinter*>(context);
    std::ostream& out = *printer->out;
    StartShow(printer);
    if (printer->json) {
        out << (printer->anyRecord ? "," : "") << RecordJson(listed.record, listed.value, printer->showSecrets);
    } else {
        out << RecordText(listed.record) << ", value "
            << RecordValueText(listed.record, listed.value, printer->showSecrets)
            << (listed.record.isLaunchersRecord ? "  <- the launcher's record\n" : "\n");
    }
    printer->anyRecord = true;
    return static_cast<bool>(out);
}

}  // namespace

RecordSink ShowSink(ShowPrinter* printer) { return RecordSink{ShowRecord, printer}; }

void FinishShow(ShowPrinter* printer, const RecordListing& listing) {
    std::ostream& out = *printer->out;
    StartShow(printer);
    if (printer->json) {
        out << R"(],"notes":)" << NotesJson(listing.notes);
        if (listing.notesLeftOut > 0) out << R"(,"notesLeftOut":)" << listing.notesLeftOut;
        out << "}\n";
        return;
    }
    if (!printer->anyRecord) out << "no records\n";
    out << NotesText(listing.notes) << NotesLeftOutText(listing.notesLeftOut);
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
        AppendJsonMember(&text, "notes", NotesJson(listing.notes));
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
    out << NotesText(listing.notes) << NotesLeftOutText(listing.notesLeftOut)
        << (listing.usable ? "usable: the launcher reads a database system it can start a program for\n"
                           : "not usable: the launcher would not start a variant program from this file\n");
}
