#include "listing_output.h"

#include "display_text.h"
#include "json_writer.h"
#include "note_output.h"
#include "record_output.h"
#include "value_problems.h"

namespace {

std::string ListedRecordJson(const ListedRecord& listed) {
    std::string json = "{";
    AppendRecordJson(&json, listed.record);
    AppendJsonMember(&json, "valueHex", JsonFileText(listed.record.hexValue));
    AppendJsonMember(&json, "value", JsonFileText(listed.value));
    AppendJsonMember(&json, "takenByLauncher", JsonBool(listed.record.launchersRecord));
    return json + "}";
}

void StartShow(ShowPrinter* printer) {
    if (printer->json && !printer->started) *printer->out << R"({"records":[)";
    printer->started = true;
}

bool ShowRecord(void* context, const ListedRecord& listed) {
    auto* printer = static_cast<ShowPrinter*>(context);
    std::ostream& out = *printer->out;
    StartShow(printer);
    if (printer->json) {
        out << (printer->anyRecord ? "," : "") << ListedRecordJson(listed);
    } else {
        out << RecordText(listed.record) << ", value " << QuoteFileText(listed.value)
            << (listed.record.launchersRecord ? "  <- the launcher's record\n" : "\n");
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
        out << R"(],"notes":)" << NotesJson(listing.notes) << "}\n";
        return;
    }
    if (!printer->anyRecord) out << "no records\n";
    out << NotesText(listing.notes);
}

void WriteCheck(std::ostream& out, const RecordListing& listing, bool json) {
    const std::optional<ListedRecord>& launchers = listing.launcherTakes;
    if (json) {
        std::string text = "{";
        AppendJsonMember(&text, "usable", JsonBool(listing.usable));
        AppendJsonMember(&text, "launchersRecord", launchers ? ListedRecordJson(*launchers) : "null");
        AppendJsonMember(&text, "variantProgram",
                         launchers ? JsonFileText(VariantProgramFor(launchers->value)) : "null");
        AppendJsonMember(&text, "notes", NotesJson(listing.notes));
        out << text << "}\n";
        return;
    }
    if (launchers) {
        out << "launcher's record: " << RecordText(launchers->record)
            << "\ndatabase system: " << QuoteFileText(launchers->value) << ", variant program "
            << QuoteFileText(VariantProgramFor(launchers->value)) << "\n";
    } else {
        out << "launcher's record: none\n";
    }
    out << NotesText(listing.notes)
        << (listing.usable ? "usable: the launcher reads a database system it can start a program for\n"
                           : "not usable: the launcher would not start a variant program from this file\n");
}
