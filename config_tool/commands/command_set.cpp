#include "command_arguments.h"
#include "commands.h"
#include "config_edit.h"
#include "file_problem.h"
#include "selector_options.h"
#include "set_output.h"
#include "shell_quoting.h"
#include "tool_status.h"
#include "value_edit_plan.h"

int RunSetCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    RecordSelector selector;
    if (!ParseCommandArguments(
            arguments,
            {"--section", "--key", "--number", "--lookup", "--json", "--dry-run", "--force", "--break-hard-links",
             "--wait"},
            2, "set FILE [SELECTOR...] [--dry-run] [--force] [--break-hard-links] [--wait SECONDS] [--json] [--] VALUE",
            &parsed, err, &status) ||
        !SelectorOf(parsed, &selector, err, &status)) {
        return status;
    }
    const std::string& file = parsed.operands[0];
    std::string value;
    if (!TextToFileBytes(parsed.operands[1], &value)) {
        return FailWithFile(err, file,
                            "the value " + QuoteText(parsed.operands[1]) +
                                " holds a character the file's code page lacks; the file is unchanged");
    }
    // The edit reads the file under its lock and may plan more than once:
    // the last plan is the one written.
    ValueEdit edit;
    EditRefusal refusal;
    const ConfigEditPlanner plan = [&](std::string_view bytes, std::optional<ByteSplice>* splice) {
        if (!PlanValueEdit(bytes, selector, value, &edit, &refusal)) return false;
        if (!edit.unchanged) *splice = ByteSplice{edit.offset, edit.length, edit.hexText};
        return true;
    };
    ConfigEditOptions options;
    options.dryRun = parsed.dryRun;
    options.force = parsed.force;
    options.breakHardLinks = parsed.breakHardLinks;
    if (parsed.wait) options.wait = *parsed.wait;
    // Said at once: set may wait for seconds.
    options.onWait = [&](const EditWait& wait) {
        WriteFileError(err, file, EditWaitText(wait));
        err.flush();
    };
    const ConfigEditResult result = EditConfigFile(file, plan, options);
    switch (result.failure) {
        case EditFailure::kNone: break;
        case EditFailure::kRefused: return FailWithFile(err, file, EditRefusalText(refusal, selector));
        case EditFailure::kUnreadable: return FailWithFile(err, file, FileProblemText(DiagnoseFile(file)));
        default: return FailWithFile(err, file, EditFailureText(result));
    }
    WriteSetReport(out, edit, value, result, parsed.json);
    return kToolDone;
}
