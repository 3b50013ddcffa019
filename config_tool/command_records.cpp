#include <string_view>

#include "command_line.h"
#include "commands.h"
#include "config_file.h"
#include "display_text.h"
#include "file_messages.h"
#include "listing_output.h"
#include "record_options.h"
#include "record_value.h"
#include "text_quoting.h"
#include "tool_status.h"
#include "value_problems.h"

namespace {

bool Load(const std::string& file, std::string* bytes, std::ostream& err, int* status) {
    if (LoadConfigFile(file, bytes)) return true;
    *status = ReportFileError(err, file, ReadFailureReason(file));
    return false;
}

// Reads FILE, the one operand of show and check.
bool LoadListing(const std::vector<std::string>& arguments, const char* usage, CommandLine* line, std::string* bytes,
                 std::ostream& err, int* status) {
    return ParseCommandArguments(arguments, {"--json"}, 1, usage, line, err, status) &&
           Load(line->operands[0], bytes, err, status);
}

// What a usable file would not give for the record get prints.
std::string ValueWarning(const RawRecord& record, bool launchersRecord) {
    std::string problem = ValueFieldProblem(record.value);
    if (problem.empty() && launchersRecord) problem = ProgramNameProblem(DecipherRecordValue(record.value));
    if (problem.empty()) return "";
    return "line " + std::to_string(record.entryLineNumber) + ": " + problem;
}

}  // namespace

int RunShowCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string bytes;
    int status = kToolDone;
    if (!LoadListing(arguments, "show FILE [--json]", &line, &bytes, err, &status)) return status;
    const RecordListing listing = ListRecords(bytes);
    out << (line.json ? ListingJson(listing) : ListingText(listing));
    return kToolDone;
}

int RunCheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string bytes;
    int status = kToolDone;
    if (!LoadListing(arguments, "check FILE [--json]", &line, &bytes, err, &status)) return status;
    const RecordListing listing = ListRecords(bytes);
    out << (line.json ? CheckJson(listing) : CheckText(listing));
    return listing.usable ? kToolDone : kToolFailed;
}

int RunGetCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string bytes;
    int status = kToolDone;
    RecordSelector selector;
    if (!ParseCommandArguments(arguments, kSelectorOptions, 1, "get FILE [SELECTOR...] [--json]", &line, err,
                               &status) ||
        !SelectorOf(line, &selector, err, &status) || !Load(line.operands[0], &bytes, err, &status)) {
        return status;
    }
    const std::string& file = line.operands[0];
    SelectedRecord selected;
    if (!SelectRecord(bytes, selector, &selected)) {
        return ReportFileError(err, file, NoSelectedRecordReason(bytes, selector));
    }
    const std::string value = DecipherRecordValue(selected.record.value);
    const std::string warning = ValueWarning(selected.record, selected.launchersRecord);
    if (!warning.empty()) err << kToolName << ": " << file << ": warning: " << warning << "\n";
    if (line.json) {
        std::string json = "{";
        AppendJsonMember(&json, "record", SelectedRecordJson(selected));
        AppendJsonMember(&json, "valueHex", JsonFileText(selected.record.value));
        AppendJsonMember(&json, "value", JsonFileText(value));
        AppendJsonMember(&json, "warning", warning.empty() ? "null" : JsonString(warning));
        out << json << "}\n";
        return kToolDone;
    }
    // Plain text as it is, for scripts; anything else quoted, so that no
    // byte goes to the terminal unseen.
    const std::string shown = FileTextForDisplay(value);
    out << (IsPlainText(shown) ? shown : QuoteText(shown)) << "\n";
    return kToolDone;
}
