#include "byte_sources.h"
#include "command_arguments.h"
#include "commands.h"
#include "file_problem.h"
#include "record_listing.h"
#include "selector_options.h"
#include "tool_status.h"
#include "value_cipher.h"
#include "value_output.h"

int RunGetCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    RecordSelector selector;
    if (!ParseCommandArguments(arguments, ToolCommand::kGet, &parsed, out, err, &status) ||
        !SelectorOf(parsed, &selector, out, err, &status)) {
        return status;
    }
    const std::string& file = parsed.operands[0];
    ConfigFile config;
    if (!OpenConfigFile(file, &config))
        return FailWithFile(parsed, out, err, file, FileProblemFailure(WhyNotOpened(file, config)));
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(&config));
    const Selection selection = SelectRecord(&stream, selector);
    CloseConfigFile(&config);
    if (stream.readFailed) return FailWithFile(parsed, out, err, file, FileProblemFailure(DiagnoseFile(file)));
    if (!selection.found) return FailWithFile(parsed, out, err, file, SelectionMissFailure(selector, selection));
    const std::string value = DecipherRecordValue(selection.record.hexValue);
    const GetWarnings warnings{ValueNote(selection.record, value), LauncherReadsInstead(selection)};
    WriteGetWarnings(err, file, warnings);
    WriteValue(out, selection.record, value, warnings, parsed.json);
    return kToolDone;
}
