#include "command_arguments.h"
#include "commands.h"
#include "display_text.h"
#include "note_output.h"
#include "tool_status.h"
#include "value_cipher.h"
#include "value_problems.h"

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
