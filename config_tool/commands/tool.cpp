#include "tool.h"

#include <cerrno>

#include "command_arguments.h"
#include "commands.h"
#include "file_text.h"
#include "help_output.h"
#include "output_text.h"
#include "tool_status.h"
#include "tool_version.h"
#include "value_cipher.h"

namespace {

using CommandFunction = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

CommandFunction FunctionOf(ToolCommand command) {
    switch (command) {
        case ToolCommand::kExplain: return RunExplainCommand;
        case ToolCommand::kShow: return RunShowCommand;
        case ToolCommand::kCheck: return RunCheckCommand;
        case ToolCommand::kGet: return RunGetCommand;
        case ToolCommand::kSet: return RunSetCommand;
        case ToolCommand::kAdd: return RunAddCommand;
        case ToolCommand::kRemove: return RunRemoveCommand;
        case ToolCommand::kEncipher: return RunEncipherCommand;
        case ToolCommand::kDecipher: break;
    }
    return RunDecipherCommand;
}

// A help option anywhere among the command's options (before "--"); for a
// command whose options come first, only among those.
bool AsksForHelp(const CommandEntry& command, const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") return false;
        if (IsHelpOption(argument)) return true;
        const OptionEntry* option = FindOption(argument);
        if (command.optionsFirst && (option == nullptr || !TakesOption(command, *option))) return false;
    }
    return false;
}

int RunHelp(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() == 1) {
        out << ToolHelpText();
        return kToolDone;
    }
    const CommandEntry* command = arguments.size() == 2 ? FindCommand(arguments[1]) : nullptr;
    if (command == nullptr) return FailWithUsage(err, std::string("usage: ") + kToolName + " help [COMMAND]");
    out << CommandHelpText(*command);
    return kToolDone;
}

int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return FailWithUsage(err, "no command given");
    const std::string& name = arguments[0];
    if (IsHelpOption(name)) {
        out << ToolHelpText();
        return kToolDone;
    }
    if (name == "--version") {
        out << kToolName << " " << kToolVersion << "\n";
        return kToolDone;
    }
    if (name == "help") return RunHelp(arguments, out, err);
    const CommandEntry* command = FindCommand(name);
    if (command == nullptr) return FailWithUsage(err, "unknown command \"" + name + "\"");
    if (AsksForHelp(*command, arguments)) {
        out << CommandHelpText(*command);
        return kToolDone;
    }
    return FunctionOf(command->command)({arguments.begin() + 1, arguments.end()}, out, err);
}

}  // namespace

int RunConfigTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    int status = RunCommand(arguments, out, err);
    ForgetValueKey();
    PlatformForgetFileCodePage();
    // The error number of the write that failed: the flush's own, or the
    // one a command left when its output failed earlier.
    if (out) {
        errno = 0;
        out.flush();
    }
    const int error = errno;
    if (!out) {
        // On Windows the write may have refused a character the code page
        // of a pipe or a file lacks (output_text.h).
        if (const auto refused = OutputRefusalOf(out)) {
            WriteOutputRefusal(err, refused->character, refused->codePage);
        } else {
            WriteOutputFailure(err, error);
        }
        if (status == kToolDone) status = kToolFailed;
    }
    return status;
}
