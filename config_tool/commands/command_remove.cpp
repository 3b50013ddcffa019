/*
 * Removes one selected record from the configuration file. The selector is built first.
 * EditConfigFile then runs the planner on the file's bytes and writes the splice the planner
 * leaves. Any failure ends in FailWithFile; otherwise the removal report is written, and
 * FinishChange sets the status by whether that report reached `out`.
 */
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/commands.h"
#include "config_tool/commands/file_edit.h"
#include "config_tool/commands/selector_options.h"
#include "config_tool/edit/config_edit.h"
#include "config_tool/model/file_problem.h"
#include "config_tool/model/record_removal_plan.h"
#include "config_tool/output/edit_failure_output.h"
#include "config_tool/output/edit_refusal_output.h"
#include "config_tool/output/lock_output.h"
#include "config_tool/output/record_change_output.h"

int RunRemoveCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err) {
    int status = kToolDone;
    RecordSelector selector;
    if (!SelectorOf(parsed, &selector, out, err, &status)) return status;
    const std::string& file = parsed.operands[0];
    RecordRemoval removal;
    EditRefusal refusal;
    const ValueEditOptions planning{parsed.allowNoProgram};
    // The planner fills `removal` and `refusal`, which live outside it, so the report and the
    // refusal message read what its last run left there.
    const ConfigEditPlanner plan = [&](const ConfigFileReader& bytes, std::optional<ByteSplice>* splice) {
        if (!PlanRecordRemoval(RangesOf(bytes), selector, planning, &removal, &refusal)) return false;
        *splice = removal.splice;
        return true;
    };
    const ConfigEditResult result = EditConfigFile(file, plan, EditOptionsOf(parsed, file, ToolCommand::kRemove, err));
    if (!result.lockPassedOver.empty()) WriteLockPassedOver(err, file, result.lockPassedOver);
    switch (result.failure) {
        case EditFailure::kNone: break;
        case EditFailure::kRefused:
            return FailWithFile(parsed, out, err, file, EditRefusalFailure(refusal, selector, ToolCommand::kRemove));
        case EditFailure::kUnreadable:
            // The reason for an unreadable file comes from DiagnoseFile run on the path again, not
            // from the edit's result.
            return FailWithFile(parsed, out, err, file, FileProblemFailure(DiagnoseFile(file)));
        default: return FailWithFile(parsed, out, err, file, EditResultFailure(result, ToolCommand::kRemove));
    }
    WriteRemovalReport(out, removal, result, parsed.json, parsed.showSecrets);
    return FinishChange(file, result, ToolCommand::kRemove, out, err);
}
