#include "tool.h"

#include <cerrno>

#include "command_help.h"
#include "commands.h"
#include "output_text.h"
#include "tool_status.h"
#include "tool_version.h"
#include "value_cipher.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
    // explain's own options come first: the launcher's arguments after them
    // may look like options too.
    bool leadingOptionsOnly;
};

constexpr Command kCommands[] = {
    {"explain", RunExplainCommand, true},    {"show", RunShowCommand, false}, {"check", RunCheckCommand, false},
    {"get", RunGetCommand, false},           {"set", RunSetCommand, false},   {"encipher", RunEncipherCommand, false},
    {"decipher", RunDecipherCommand, false},
};

// A help option anywhere among the command's options (before "--").
bool AsksForHelp(const Command& command, const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") return false;
        if (IsHelpOption(argument)) return true;
        if (command.leadingOptionsOnly && argument != "--json" && argument != "--utf8" &&
            argument != "--show-secrets") {
            return false;
        }
    }
    return false;
}

int RunHelp(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() == 1) {
        out << ToolHelpText();
        return kToolDone;
    }
    const CommandHelp* help = arguments.size() == 2 ? FindCommandHelp(arguments[1]) : nullptr;
    if (help == nullptr) return FailWithUsage(err, std::string("usage: ") + kToolName + " help [COMMAND]");
    out << CommandHelpText(*help);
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
    for (const Command& command : kCommands) {
        if (name != command.name) continue;
        if (AsksForHelp(command, arguments)) {
            out << CommandHelpText(*FindCommandHelp(name));
            return kToolDone;
        }
        return command.run({arguments.begin() + 1, arguments.end()}, out, err);
    }
    return FailWithUsage(err, "unknown command \"" + name + "\"");
}

}  // namespace

int RunConfigTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    int status = RunCommand(arguments, out, err);
    ForgetValueKey();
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
