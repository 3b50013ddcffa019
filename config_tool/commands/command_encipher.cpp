#include "command_arguments.h"
#include "command_help.h"
#include "commands.h"
#include "shell_quoting.h"
#include "tool_status.h"
#include "value_cipher.h"

int RunEncipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, {}, 1, UsageOf("encipher"), &parsed, err, &status)) return status;
    std::string bytes;
    if (!TextToFileBytes(parsed.operands[0], &bytes)) {
        err << kToolName << ": " << QuoteText(parsed.operands[0]) << " holds a character the file's code page lacks\n";
        return kToolFailed;
    }
    // Enciphered all the same: the text may be meant for another use.
    if (bytes.find_first_of("\r\n") != std::string::npos) {
        err << kToolName << ": warning: the text holds a line end, which no record's value can hold\n";
    }
    out << EncipherRecordValue(bytes) << "\n";
    return kToolDone;
}
