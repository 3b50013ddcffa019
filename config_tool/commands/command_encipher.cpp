#include "command_arguments.h"
#include "commands.h"
#include "given_text_output.h"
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
        WriteError(err, TextNotInCodePageText(parsed.standardInput ? std::nullopt : std::optional<std::string>(text)));
        return kToolFailed;
    }
    // Enciphered all the same: the text may be meant for another use.
    if (bytes.find_first_of("\r\n") != std::string::npos) {
        WriteWarning(err, "", kTextHoldsLineEnd);
    }
    out << EncipherRecordValue(bytes) << "\n";
    return kToolDone;
}
