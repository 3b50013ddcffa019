#include "byte_sources.h"
#include "command_arguments.h"
#include "commands.h"
#include "file_problem.h"
#include "listing_output.h"
#include "tool_status.h"

namespace {

// Reads FILE, the one operand of show and check, as a stream: each record
// goes to `sink` as it is read. A file that cannot be read ends the command
// with `unreadable`.
bool ListFile(const CommandArguments& parsed, RecordSink sink, int unreadable, RecordListing* listing,
              std::ostream& out, std::ostream& err, int* status) {
    const std::string& file = parsed.operands[0];
    ConfigFile config;
    bool read = OpenConfigFile(file, &config);
    if (read) {
        *listing = ListRecords(ReadFrom(&config), sink);
        CloseConfigFile(&config);
        read = !listing->readFailed;
    }
    if (!read)
        *status = FailWithFile(parsed, out, err, file, FileProblemFailure(WhyNotOpened(file, config)), unreadable);
    return read;
}

}  // namespace

int RunShowCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, ToolCommand::kShow, &parsed, out, err, &status)) return status;
    ShowPrinter printer{&out, parsed.json, parsed.showSecrets};
    RecordListing listing;
    if (!ListFile(parsed, ShowSink(&printer), kToolFailed, &listing, out, err, &status)) return status;
    if (!listing.stopped) FinishShow(&printer, listing);
    return kToolDone;
}

int RunCheckCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, ToolCommand::kCheck, &parsed, out, err, &status)) return status;
    RecordListing listing;
    if (!ListFile(parsed, {}, kCheckUnreadable, &listing, out, err, &status)) return status;
    WriteCheck(out, listing, parsed.json, parsed.showSecrets);
    return listing.usable ? kToolDone : kCheckUnusable;
}
