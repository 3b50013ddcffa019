/*
 * Two commands convert record values between text and their enciphered hex form. encipher converts
 * its one operand to the file's code page and prints EncipherRecordValue of those bytes. decipher
 * prints DecipherRecordValue of its hex operand, made fit for display. Both allow no options and
 * exactly one operand, and return the parser's status on wrong usage.
 */
#include "command_line.h"
#include "commands.h"
#include "display_text.h"
#include "record_value.h"
#include "text_quoting.h"
#include "tool_status.h"
#include "value_problems.h"

int RunEncipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, {}, 1, "encipher [--] TEXT", &line, err, &status)) return status;
    std::string bytes;
    // A character with no byte in the file's code page fails with kToolFailed, not a usage status.
    if (!TextToFileBytes(line.operands[0], &bytes)) {
        err << kToolName << ": " << QuoteText(line.operands[0]) << " holds a character the file's code page lacks\n";
        return kToolFailed;
    }
    out << EncipherRecordValue(bytes) << "\n";
    return kToolDone;
}

int RunDecipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, {}, 1, "decipher HEX", &line, err, &status)) return status;
    const std::string& hexText = line.operands[0];
    // An empty HEX skips ValueFieldProblem, so it never draws a warning. Any problem found is only
    // a warning.
    const std::string problem = hexText.empty() ? "" : ValueFieldProblem(hexText);
    if (!problem.empty()) err << kToolName << ": warning: " << problem << "\n";
    // Deciphered the launcher's way all the same; bytes that are no text
    // are shown escaped, never raw on the terminal.
    const std::string shown = FileTextForDisplay(DecipherRecordValue(hexText));
    out << (IsPlainText(shown) ? shown : QuoteText(shown)) << "\n";
    return kToolDone;
}
