/*
 * Implements the add command, which inserts a new record into a config file. It takes the selector
 * options and the value, from an operand or from standard input, and converts the value to the
 * file's bytes. EditConfigFile then calls a planner that runs PlanRecordAdd on the file's ranges
 * and hands back a byte splice. Failures are sorted into refusals, an unreadable file and other
 * edit failures; on success it writes warnings, the report and the finishing status.
 */
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/commands.h"
#include "config_tool/commands/file_edit.h"
#include "config_tool/commands/selector_options.h"
#include "config_tool/commands/value_input.h"
#include "config_tool/edit/config_edit.h"
#include "config_tool/model/file_problem.h"
#include "config_tool/model/record_add_plan.h"
#include "config_tool/output/edit_failure_output.h"
#include "config_tool/output/edit_refusal_output.h"
#include "config_tool/output/lock_output.h"
#include "config_tool/output/record_change_output.h"

int RunAddCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err) {
    int status = kToolDone;
    RecordSelector fields;
    if (!SelectorOf(parsed, &fields, out, err, &status)) return status;
    const std::string& file = parsed.operands[0];
    std::string text;
    std::string value;
    if (!TakeValue(parsed, 1, true, &text, out, err, &status) ||
        !ValueFileBytes(parsed, 1, text, file, &value, out, err, &status)) {
        return status;
    }
    // Relies on section, key and number all being set once SelectorOf has succeeded.
    const NewRecord wanted{*fields.section, *fields.key, *fields.number};
    RecordAdd add;
    EditRefusal refusal;
    const ValueEditOptions planning{parsed.allowNoProgram};
    const ConfigEditPlanner plan = [&](const ConfigFileReader& bytes, std::optional<ByteSplice>* splice) {
        if (!PlanRecordAdd(RangesOf(bytes), wanted, value, planning, &add, &refusal)) return false;
        *splice = add.splice;
        return true;
    };
    const ConfigEditResult result = EditConfigFile(file, plan, EditOptionsOf(parsed, file, ToolCommand::kAdd, err));
    // A lock that was passed over is reported whether or not the edit then succeeds.
    if (!result.lockPassedOver.empty()) WriteLockPassedOver(err, file, result.lockPassedOver);
    switch (result.failure) {
        case EditFailure::kNone: break;
        case EditFailure::kRefused: {
            Failure failure = EditRefusalFailure(refusal, fields, ToolCommand::kAdd);
            // A refusal for a missing program name gets more detail from NameSeparatorByte, using
            // the text as the user gave it.
            if (refusal.kind == EditRefusalKind::kNoProgramName) NameSeparatorByte(parsed, text, &failure);
            return FailWithFile(parsed, out, err, file, failure);
        }
        case EditFailure::kUnreadable:
            // For an unreadable file, DiagnoseFile examines the file afresh to word the failure.
            return FailWithFile(parsed, out, err, file, FileProblemFailure(DiagnoseFile(file)));
        default: return FailWithFile(parsed, out, err, file, EditResultFailure(result, ToolCommand::kAdd));
    }
    WriteAddWarnings(err, file, add, value, parsed.showSecrets);
    WriteAddReport(out, add, value, result, parsed.json, parsed.showSecrets);
    return FinishChange(file, result, ToolCommand::kAdd, out, err);
}
