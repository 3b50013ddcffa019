#include "byte_sources.h"
#include "command_arguments.h"
#include "commands.h"
#include "file_problem.h"
#include "listing_output.h"
#include "tool_status.h"

namespace {

// Reads FILE, the one operand of show and check, as a stream: each record
// goes to `sink` as it is read.
bool ListFile(const std::string& file, RecordSink sink, RecordListing* listing, std::ostream& err, int* status) {
    ConfigFile config;
    if (!OpenConfigFile(file, &config)) {
        *status = FailWithFile(err, file, FileProblemText(WhyNotOpened(file, config)));
        return false;
    }
    *listing = ListRecords(ReadFrom(&config), sink);
    CloseConfigFile(&config);
    if (listing->readFailed) {
        *status = FailWithFile(err, file, FileProblemText(DiagnoseFile(file)));
        return false;
    }
    return true;
}

}  // namespace

int RunShowCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, {"--json"}, 1, "show FILE [--json]", &parsed, err, &status)) return status;
    ShowPrinter printer{&out, parsed.json};
    RecordListing listing;
    if (!ListFile(parsed.operands[0], ShowSink(&printer), &listing, err, &status)) return status;
    if (!listing.stopped) FinishShow(&printer, listing);
    return kToolDone;
}

int RunCheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, {"--json"}, 1, "check FILE [--json]", &parsed, err, &status)) return status;
    RecordListing listing;
    if (!ListFile(parsed.operands[0], {}, &listing, err, &status)) return status;
    WriteCheck(out, listing, parsed.json);
    return listing.usable ? kToolDone : kToolFailed;
}
