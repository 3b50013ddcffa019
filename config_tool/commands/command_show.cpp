#include "config_tool/cli/command_arguments.h"
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/commands.h"
#include "config_tool/model/file_reading.h"
#include "config_tool/output/listing_output.h"

namespace {

// Lists FILE, the one operand of show and check: each record goes to
// `sink` as it is read; check's notes on what keeps the file's secrets
// come after them. A file that cannot be read ends the command with status
// 1, check with 3.
bool ListOperand(const CommandArguments& parsed, RecordSink sink, bool check, RecordListing* listing, std::ostream& out,
                 std::ostream& err, int* status) {
    const std::string& file = parsed.operands[0];
    const std::optional<FileProblem> problem = ListFile(file, sink, check, listing);
    if (problem) {
        *status =
            FailWithFile(parsed, out, err, file, FileProblemFailure(*problem), check ? kCheckUnreadable : kToolFailed);
    }
    return !problem;
}

}  // namespace

int RunShowCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err) {
    int status = kToolDone;
    ShowPrinter printer{&out, parsed.json, parsed.showSecrets};
    RecordListing listing;
    if (!ListOperand(parsed, ShowSink(&printer), false, &listing, out, err, &status)) return status;
    if (!listing.stopped) FinishShow(&printer, listing);
    return kToolDone;
}

int RunCheckCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err) {
    int status = kToolDone;
    RecordListing listing;
    if (!ListOperand(parsed, {}, true, &listing, out, err, &status)) return status;
    WriteCheck(out, listing, parsed.json, parsed.showSecrets);
    return listing.usable ? kToolDone : kCheckUnusable;
}
