/*
 * Implements the set command, with a record selector, a dry run, --force and JSON output. It
 * converts VALUE to the file's code page, then lets EditConfigFile run a planner that calls
 * PlanValueEdit on the bytes it read. The report gives the chosen record, the old and new values,
 * the program the launcher starts when the record is the launcher's, and how the file was or was
 * not written. SetText and SetJson give the same facts, in words and in JSON.
 */
#include "command_line.h"
#include "commands.h"
#include "config_edit.h"
#include "display_text.h"
#include "record_options.h"
#include "text_quoting.h"
#include "tool_status.h"
#include "value_edit.h"
#include "value_problems.h"

namespace {

// The JSON name of each ConfigEditWay. The empty string after the switch is reached only by a
// value outside the four enumerators.
const char* ResultName(ConfigEditWay way) {
    switch (way) {
        case ConfigEditWay::kUnchanged: return "unchanged";
        case ConfigEditWay::kPlannedOnly: return "dryRun";
        case ConfigEditWay::kReplaced: return "replaced";
        case ConfigEditWay::kWrittenInPlace: return "writtenInPlace";
    }
    return "";
}

const char* ResultText(ConfigEditWay way) {
    switch (way) {
        case ConfigEditWay::kUnchanged: return "unchanged: the record holds this value already; the file is untouched";
        case ConfigEditWay::kPlannedOnly: return "dry run: nothing written";
        case ConfigEditWay::kReplaced: return "value set: replaced (a new file took the old one's place)";
        case ConfigEditWay::kWrittenInPlace: return "value set: written in place (running programs hold the file open)";
    }
    return "";
}

// For the launcher's record, adds the program the new value starts. The old value's program
// follows in parentheses only when the two differ, and a dry run words it as what would start.
std::string SetText(const ValueEdit& edit, const std::string& value, ConfigEditWay way) {
    std::string text = "record: " + RecordSummaryText(edit.record) +
                       (edit.launchersRecord ? " (the launcher's record)\n" : "\n") +
                       (edit.pairedOtherwise ? "note: these lines pair otherwise than they look: a blank or extra "
                                               "line before them shifts the pairing, as the launcher reads it too\n"
                                             : "") +
                       "old value: " + QuoteFileText(edit.oldValue) + "\nnew value: " + QuoteFileText(value) + "\n";
    if (edit.launchersRecord) {
        const std::string before = VariantProgramFor(edit.oldValue);
        const std::string after = VariantProgramFor(value);
        text +=
            std::string(way == ConfigEditWay::kPlannedOnly ? "the launcher would start: " : "the launcher starts: ") +
            QuoteFileText(after) + (after == before ? "" : " (before: " + QuoteFileText(before) + ")") + "\n";
    }
    return text + ResultText(way) + "\n";
}

// Every member is always present; variantProgram and previousVariantProgram are JSON null when the
// record is not the launcher's.
std::string SetJson(const ValueEdit& edit, const std::string& value, ConfigEditWay way) {
    std::string json = "{";
    AppendJsonMember(&json, "record", SelectedRecordJson(edit.record, edit.launchersRecord));
    AppendJsonMember(&json, "oldValue", JsonFileText(edit.oldValue));
    AppendJsonMember(&json, "newValue", JsonFileText(value));
    AppendJsonMember(&json, "variantProgram", edit.launchersRecord ? JsonFileText(VariantProgramFor(value)) : "null");
    AppendJsonMember(&json, "previousVariantProgram",
                     edit.launchersRecord ? JsonFileText(VariantProgramFor(edit.oldValue)) : "null");
    AppendJsonMember(&json, "result", JsonString(ResultName(way)));
    return json + "}\n";
}

}  // namespace

// SelectorOf runs only after a successful parse, and on failure leaves its own status.
int RunSetCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    int status = kToolDone;
    RecordSelector selector;
    if (!ParseCommandArguments(
            arguments, {"--section", "--key", "--number", "--lookup", "--json", "--dry-run", "--force"}, 2,
            "set FILE [SELECTOR...] [--dry-run] [--force] [--json] [--] VALUE", &line, err, &status) ||
        !SelectorOf(line, &selector, err, &status)) {
        return status;
    }
    const std::string& file = line.operands[0];
    std::string value;
    // A value the code page cannot hold fails before EditConfigFile is called, so the file is
    // never touched.
    if (!TextToFileBytes(line.operands[1], &value)) {
        return ReportFileError(err, file,
                               "the value " + QuoteText(line.operands[1]) +
                                   " holds a character the file's code page lacks; the file is unchanged");
    }
    // The edit reads the file under its lock and may plan more than once:
    // the last plan is the one written.
    ValueEdit edit;
    const ConfigEditPlanner plan = [&](const std::string& bytes, std::string* newBytes, std::string* error) {
        if (!PlanValueEdit(bytes, selector, value, &edit, error)) return false;
        *newBytes = edit.bytes;
        return true;
    };
    // dryRun and force pass straight through to EditConfigFile, and the outcome comes back in way.
    ConfigEditOptions options;
    options.dryRun = line.dryRun;
    options.force = line.force;
    ConfigEditWay way;
    std::string error;
    if (!EditConfigFile(file, plan, options, &way, &error)) return ReportFileError(err, file, error);
    // The report reads edit and way as the edit left them.
    out << (line.json ? SetJson(edit, value, way) : SetText(edit, value, way));
    return kToolDone;
}
