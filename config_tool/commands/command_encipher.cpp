#include "config_tool/cli/command_arguments.h"
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/commands.h"
#include "config_tool/commands/value_input.h"
#include "config_tool/model/value_cipher.h"
#include "config_tool/output/given_text_output.h"

int RunEncipherCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err) {
    int status = kToolDone;
    std::string text;
    if (!TakeValue(parsed, 0, false, &text, out, err, &status)) return status;
    std::string bytes;
    if (!TextToFileBytes(text, &bytes)) {
        // A text read from standard input may be a secret: not shown.
        WriteError(err, TextNotInCodePageText(parsed.stdinValue ? std::nullopt : std::optional<std::string>(text)));
        return kToolFailed;
    }
    // Enciphered all the same: the text may be meant for another use.
    if (bytes.find_first_of("\r\n") != std::string::npos) {
        WriteWarning(err, "", kTextHoldsLineEnd);
    }
    out << EncipherRecordValue(bytes) << "\n";
    return kToolDone;
}
