/*
 * Sets the value of one selected record. The value is taken from the command line, standard input
 * or a prompt, turned into the file's bytes, and handed to EditConfigFile through a planner that
 * gives a splice only when the field would change. A refusal for a value that names no program
 * gets extra hints. On success the warnings go to `err` before the report goes to `out`, and
 * FinishChange sets the status.
 */
#include "config_tool/cli/command_arguments.h"
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/commands.h"
#include "config_tool/commands/file_edit.h"
#include "config_tool/commands/selector_options.h"
#include "config_tool/commands/value_input.h"
#include "config_tool/edit/config_edit.h"
#include "config_tool/model/file_problem.h"
#include "config_tool/model/value_edit_plan.h"
#include "config_tool/output/edit_failure_output.h"
#include "config_tool/output/edit_refusal_output.h"
#include "config_tool/output/lock_output.h"
#include "config_tool/output/set_output.h"
#include "config_tool/output/shell_quoting.h"

int RunSetCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err) {
    int status = kToolDone;
    RecordSelector selector;
    if (!SelectorOf(parsed, &selector, out, err, &status)) return status;
    const std::string& file = parsed.operands[0];
    std::string text;
    if (!TakeValue(parsed, 1, true, &text, out, err, &status)) return status;
    std::string value;
    if (!ValueFileBytes(parsed, 1, text, file, &value, out, err, &status)) return status;
    // The edit reads the file under its lock and may plan more than once:
    // the last plan is the one written.
    ValueEdit edit;
    EditRefusal refusal;
    const ValueEditOptions planning{parsed.allowNoProgram};
    const ConfigEditPlanner plan = [&](const ConfigFileReader& bytes, std::optional<ByteSplice>* splice) {
        if (!PlanValueEdit(RangesOf(bytes), selector, value, planning, &edit, &refusal)) return false;
        // An unchanged edit sets no splice, yet returning true still counts the run as a success.
        if (!edit.unchanged) *splice = edit.splice;
        return true;
    };
    const ConfigEditResult result = EditConfigFile(file, plan, EditOptionsOf(parsed, file, ToolCommand::kSet, err));
    if (!result.lockPassedOver.empty()) WriteLockPassedOver(err, file, result.lockPassedOver);
    // cmd's `echo VALUE | vestropa-config set ... --stdin` ends the value
    // with a blank.
    const OuterBlanks blanks = OuterBlanksOf(value);
    // Only a value read with --stdin is suspect, and only for a blank at its end: "ABC " counts,
    // while " ABC" does not.
    const bool echoBlank = parsed.stdinValue && (blanks == OuterBlanks::kAtEnd || blanks == OuterBlanks::kAtBothEnds);
    switch (result.failure) {
        case EditFailure::kNone: break;
        case EditFailure::kRefused: {
            Failure failure = EditRefusalFailure(refusal, selector);
            // The echo hint is added only to a refusal for a value that names no program. The
            // separator note reads the text as given, not its file bytes.
            if (echoBlank && refusal.kind == EditRefusalKind::kNoProgramName) failure.text += EchoBlankHint();
            if (refusal.kind == EditRefusalKind::kNoProgramName) NameSeparatorByte(parsed, text, &failure);
            return FailWithFile(parsed, out, err, file, failure);
        }
        case EditFailure::kUnreadable:
            return FailWithFile(parsed, out, err, file, FileProblemFailure(DiagnoseFile(file)));
        default: return FailWithFile(parsed, out, err, file, EditResultFailure(result));
    }
    // Set only once the edit has succeeded, because the warnings and the report that follow read
    // it.
    edit.bytesAsGiven = BytesStoredAsGiven(value);
    WriteSetWarnings(err, file, edit, value, parsed.showSecrets);
    if (echoBlank) WriteEchoBlankHint(err, file);
    WriteSetReport(out, edit, value, result, parsed.json, parsed.showSecrets);
    return FinishChange(file, result, ToolCommand::kSet, out, err);
}
