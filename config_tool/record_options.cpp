/*
 * Turns the get and set options into a record selector, finds the selected record in a file's
 * bytes and writes it as JSON. SelectorOf copies the number and the lookup flag as given and
 * converts the section and key texts to file bytes, stopping at the first that fails. SelectRecord
 * walks a fresh trace to the record, then walks again to see whether the launcher's lookup takes
 * the same head line.
 */
#include "record_options.h"

#include "display_text.h"
#include "text_quoting.h"
#include "tool_status.h"

namespace {

bool FileBytesOf(const std::optional<std::string>& text, const char* option, std::optional<std::string>* bytes,
                 std::ostream& err, int* status) {
    // An option not given leaves *bytes as it was and counts as success.
    if (!text) return true;
    std::string converted;
    if (!TextToFileBytes(*text, &converted)) {
        *status = ReportWrongUsage(
            err, std::string(option) + " " + QuoteText(*text) + " holds a character the file's code page lacks");
        return false;
    }
    *bytes = converted;
    return true;
}

}  // namespace

bool SelectorOf(const CommandLine& line, RecordSelector* selector, std::ostream& err, int* status) {
    selector->number = line.number;
    selector->lookup = line.lookup;
    return FileBytesOf(line.section, "--section", &selector->section, err, status) &&
           FileBytesOf(line.key, "--key", &selector->key, err, status);
}

bool SelectRecord(const std::string& bytes, const RecordSelector& selector, SelectedRecord* selected) {
    RecordTrace trace;
    StartRecordTrace(&trace, bytes);
    if (!TraceSelectedRecord(&trace, selector, &selected->record)) return false;
    selected->launchersRecord = IsLaunchersRecord(bytes, selected->record.headLineNumber);
    return true;
}

std::string SelectedRecordJson(const RecordSummary& record, bool launchersRecord) {
    std::string json = "{";
    AppendRecordSummaryJson(&json, record);
    AppendJsonMember(&json, "launchersRecord", launchersRecord ? "true" : "false");
    return json + "}";
}
