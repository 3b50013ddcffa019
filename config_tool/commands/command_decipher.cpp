#include "config_tool/cli/command_arguments.h"
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/commands.h"
#include "config_tool/model/value_cipher.h"
#include "config_tool/model/value_problems.h"
#include "config_tool/output/display_text.h"
#include "config_tool/output/note_output.h"

int RunDecipherCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err) {
    // HEX as a value field: an empty one is read as its line feed, as get
    // and show read it.
    const std::string field = FieldAsTheLauncherReadsIt(parsed.operands[0]);
    const std::string value = DecipherRecordValue(field);
    const ValueProblem problem = ValueFieldProblem(field, &value);
    if (problem != ValueProblem::kNone) {
        WriteWarning(err, "", ValueProblemText(problem, ProblemLength(field, problem)));
    }
    // Deciphered the launcher's way all the same, as it is, as get prints
    // a value: a script takes it so; shell-quoted only when asked.
    out << (parsed.quote ? PlainOrQuotedFileText(value) : FileTextForDisplay(value)) << "\n";
    return kToolDone;
}
