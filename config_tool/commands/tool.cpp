#include "config_tool/commands/tool.h"

#include <cerrno>
#include <charconv>
#include <utility>

#include "config_tool/cli/command_arguments.h"
#include "config_tool/cli/completion.h"
#include "config_tool/cli/help_output.h"
#include "config_tool/cli/tool_status.h"
#include "config_tool/commands/tool_commands.h"
#include "config_tool/model/value_cipher.h"
#include "platform/console/file_text.h"
#include "platform/console/output_text.h"
#include "tool_version.h"

namespace {

// Whether all that the run does is its output, so that it may end quietly
// once its reader has gone: every command but those that edit the file,
// which must say whether they did. Help, the version and wrong usage of
// no command only read.
bool OnlyReads(const std::vector<std::string>& arguments) {
    const CommandEntry* command = arguments.empty() ? nullptr : FindCommand(arguments[0]);
    return command == nullptr || !command->edits;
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
        out << ToolHelpText(CommandTable());
        return kToolDone;
    }
    if (arguments.size() > 2) return FailWithUsage(err, {UsageProblemKind::kHelpUsage});
    if (arguments[1] == "help") {
        out << HelpCommandHelpText();
        return kToolDone;
    }
    const CommandEntry* command = FindCommand(arguments[1]);
    if (command == nullptr) return FailWithUsage(err, {UsageProblemKind::kHelpNoCommand, "", arguments[1]});
    out << CommandHelpText(*command);
    return kToolDone;
}

// The hidden --complete CWORD WORD...: what bash offers (completion.h).
// Bash alone asks it, and shows none of its errors: a count that is none
// is wrong usage, without words.
int RunCompletion(const std::vector<std::string>& arguments, std::ostream& out) {
    std::size_t wordIndex = 0;
    const std::string index = arguments.size() > 1 ? arguments[1] : "";
    const auto [end, problem] = std::from_chars(index.data(), index.data() + index.size(), wordIndex);
    if (index.empty() || problem != std::errc() || end != index.data() + index.size()) {
        return kToolWrongUsage;
    }
    out << CompletionAnswer(CommandTable(), wordIndex, {arguments.begin() + 2, arguments.end()});
    return kToolDone;
}

int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return FailWithUsage(err, {UsageProblemKind::kNoCommand});
    const std::string& name = arguments[0];
    if (IsHelpOption(name)) {
        out << ToolHelpText(CommandTable());
        return kToolDone;
    }
    if (name == OptionName(ToolOption::kVersion)) {
        out << VersionText(kToolVersion);
        return kToolDone;
    }
    if (name == OptionName(ToolOption::kComplete)) return RunCompletion(arguments, out);
    if (name == "help") return RunHelp(arguments, out, err);
    const CommandEntry* command = FindCommand(name);
    if (command == nullptr) return FailWithUsage(err, {UsageProblemKind::kUnknownCommand, "", name});
    if (AsksForHelp(*command, arguments)) {
        out << CommandHelpText(*command);
        return kToolDone;
    }
    // The command line is parsed once; the handler gets its values.
    CommandArguments parsed;
    int status = kToolDone;
    if (!ParseCommandArguments({arguments.begin() + 1, arguments.end()}, *command, &parsed, out, err, &status)) {
        return status;
    }
    return command->handler(parsed, out, err);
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
        } else if (OutputReaderGone(out, error) && OnlyReads(arguments)) {
            // The reader has what it wanted (`show | head -n 1`), as with
            // `git log | head -n 1`: nothing to tell, and the status is the
            // command's own (check's verdict is known by its first line).
            return status;
        } else {
            // On Windows the C runtime's error number for a closed pipe is
            // no EPIPE.
            WriteOutputFailure(err, OutputReaderGone(out, error) ? EPIPE : error);
        }
        status = kToolOutputLost;
    }
    return status;
}
