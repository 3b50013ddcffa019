#include "command_line.h"
#include "commands.h"
#include "record_value.h"
#include "text_quoting.h"
#include "tool_status.h"

int RunEncipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, {}, 1, "encipher [--] TEXT", &line, err, &status)) return status;
    out << EncipherRecordValue(line.operands[0]) << "\n";
    return kToolDone;
}

int RunDecipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine line;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, {}, 1, "decipher HEX", &line, err, &status)) return status;
    const std::string& hexText = line.operands[0];
    if (!IsUpperCaseHex(hexText)) {
        err << kToolName << ": note: " << QuoteText(hexText)
            << " is not upper-case hexadecimal text; it is deciphered the launcher's way all the same\n";
    }
    out << DecipherRecordValue(hexText) << "\n";
    return kToolDone;
}
