/*
 * Prints the value of one selected record of the configuration file. The selector comes from the
 * options and the file is read once for that record. A read problem or a missing record ends the
 * command through FailWithFile. Otherwise the value goes to `out` and its warnings go to `err`
 * after it.
 */
#include "config_tool/cli/command_arguments.h"
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/commands.h"
#include "config_tool/commands/selector_options.h"
#include "config_tool/model/file_reading.h"
#include "config_tool/output/value_output.h"

int RunGetCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err) {
    int status = kToolDone;
    RecordSelector selector;
    if (!SelectorOf(parsed, &selector, out, err, &status)) return status;
    const std::string& file = parsed.operands[0];
    const RecordReading reading = ReadRecord(file, selector);
    if (reading.problem) return FailWithFile(parsed, out, err, file, FileProblemFailure(*reading.problem));
    const Selection& selection = reading.selection;
    if (!selection.found) return FailWithFile(parsed, out, err, file, SelectionMissFailure(selector, selection));
    // The value's note, and whether an earlier record looked meant for the launcher, reach both
    // the value's output and the warnings on `err`.
    const GetWarnings warnings{reading.valueNote, reading.earlierLaunchersRecord};
    // The value first: its bytes tell which the code page lacks.
    WriteValue(out, selection.record, reading.value, warnings, parsed.json);
    WriteGetWarnings(err, file, warnings);
    return kToolDone;
}
