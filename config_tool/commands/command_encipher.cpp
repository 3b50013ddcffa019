#include "command_arguments.h"
#include "commands.h"
#include "shell_quoting.h"
#include "tool_status.h"
#include "value_cipher.h"
#include "value_input.h"

int RunEncipherCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandArguments parsed;
    int status = kToolDone;
    if (!ParseCommandArguments(arguments, ToolCommand::kEncipher, &parsed, out, err, &status)) return status;
    std::string text;
    if (!TakeValue(parsed, 0, false, &text, out, err, &status)) return status;
    std::string bytes;
    if (!TextToFileBytes(text, &bytes)) {
        // A text read from standard input may be a secret: not shown.
        err << kToolName << ": " << (parsed.standardInput ? "the text" : QuoteText(text))
            << " holds a character the file's code page lacks\n";
        return kToolFailed;
    }
    // Enciphered all the same: the text may be meant for another use.
    if (bytes.find_first_of("\r\n") != std::string::npos) {
        err << kToolName << ": warning: the text holds a line end, which no record's value can hold\n";
    }
    out << EncipherRecordValue(bytes) << "\n";
    return kToolDone;
}
