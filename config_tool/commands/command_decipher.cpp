#include "command_arguments.h"
#include "commands.h"
#include "display_text.h"
#include "note_output.h"
#include "tool_status.h"
#include "value_cipher.h"
#include "value_problems.h"

int RunDecipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, ToolCommand::kDecipher, &parsed, out, err, &status)) return status;
    const std::string& hexText = parsed.operands[0];
    const std::string value = DecipherRecordValue(hexText);
    const ValueProblem problem = hexText.empty() ? ValueProblem::kNone : ValueFieldProblem(hexText, &value);
    if (hexText.empty()) {
        err << kToolName << ": warning: the text is empty; it deciphers to the empty value\n";
    } else if (problem != ValueProblem::kNone) {
        err << kToolName << ": warning: " << ValueProblemText(problem, ProblemLength(hexText, problem)) << "\n";
    }
    // Deciphered the launcher's way all the same; bytes that are no text
    // are shown escaped, never raw on the terminal.
    out << PlainOrQuotedFileText(value) << "\n";
    return kToolDone;
}
