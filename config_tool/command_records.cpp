/*
 * Implements the show, get and set commands over a config file. show loads the file and prints
 * ListRecords as text or JSON. get prints the value of the record that matches the launcher's
 * request, with --section, --key and --number overriding its fields. set plans a value edit on the
 * bytes EditConfigFile reads, then reports the edited lines and how the file was written.
 */
#include <string_view>

#include "byte_string_source.h"
#include "command_line.h"
#include "commands.h"
#include "config_edit.h"
#include "config_file.h"
#include "listing_output.h"
#include "record_lookup.h"
#include "record_trace.h"
#include "tool_status.h"
#include "value_edit.h"

namespace {

// The options that get and set accept; none is a flag, so each consumes the argument after it.
const std::initializer_list<std::string_view> kRequestOptions = {"--section", "--key", "--number"};

// The request of get and set: the launcher's own, with what the options name instead.
RecordRequest RequestOf(const CommandLine& line) {
    RecordRequest request = LauncherRequest();
    if (line.section) request.section = *line.section;
    if (line.key) request.key = *line.key;
    if (line.number) request.number = *line.number;
    return request;
}

// On a file that cannot be read, reports through ReportFileError and leaves that status in status.
bool Load(const std::string& file, std::string* bytes, std::ostream& err, int* status) {
    if (LoadConfigFile(file, bytes)) return true;
    *status = ReportFileError(err, file, "cannot be opened or read");
    return false;
}

}  // namespace

int RunShowCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string bytes;
    int status = kToolDone;
    // The || short-circuit loads only after a successful parse, so operands[0] exists when Load
    // runs.
    if (!ParseCommandArguments(arguments, {"--json"}, 1, "show FILE [--json]", &line, err, &status) ||
        !Load(line.operands[0], &bytes, err, &status)) {
        return status;
    }
    const RecordListing listing = ListRecords(bytes);
    out << (line.json ? ListingJson(listing) : ListingText(listing));
    return kToolDone;
}

int RunGetCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    std::string bytes;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, kRequestOptions, 1, "get FILE [--section S] [--key K] [--number N]", &line,
                               err, &status) ||
        !Load(line.operands[0], &bytes, err, &status)) {
        return status;
    }
    const RecordRequest request = RequestOf(line);
    RecordTrace trace;
    // The trace only decides whether some record matches. The printed value comes from a second
    // reading of the same bytes, from offset 0, by LookupRecordInSource.
    StartRecordTrace(&trace, bytes);
    RawRecord found;
    if (!TraceMatchingRecord(&trace, request, &found)) {
        return ReportFileError(err, line.operands[0], "no record matches " + DescribeRequest(request));
    }
    ByteStringSource source{&bytes, 0};
    ConfigRecordFields record;
    LookupRecordInSource(ReadFromByteString(&source), request.section.c_str(), request.key.c_str(), request.number,
                         &record);
    out << record.value << "\n";
    return kToolDone;
}

int RunSetCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, kRequestOptions, 2,
                               "set FILE [--section S] [--key K] [--number N] [--] VALUE", &line, err, &status)) {
        return status;
    }
    const std::string& file = line.operands[0];
    const RecordRequest request = RequestOf(line);
    ValueEdit edit;
    // The planner fills edit, which is captured by reference. The report reads edit.headLine and
    // edit.entryLine after EditConfigFile returns.
    const ConfigEditPlanner plan = [&](const std::string& bytes, std::string* newBytes, std::string* error) {
        if (!PlanValueEdit(bytes, request, line.operands[1], &edit, error)) return false;
        *newBytes = edit.bytes;
        return true;
    };
    ConfigEditWay way;
    std::string error;
    if (!EditConfigFile(file, plan, ConfigEditOptions{}, &way, &error)) return ReportFileError(err, file, error);
    // Any way other than written in place or replaced adds nothing after "value set".
    out << "lines " << edit.headLine << "," << edit.entryLine << ": value set"
        << (way == ConfigEditWay::kWrittenInPlace ? ", written in place"
            : way == ConfigEditWay::kReplaced     ? ", replaced"
                                                  : "")
        << "\n";
    return kToolDone;
}
