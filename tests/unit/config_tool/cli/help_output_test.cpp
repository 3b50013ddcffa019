// Each system's help speaks of what that system has: the Windows build's
// names nothing of POSIX, and shows cmd's ways of handing over a value.

#include "config_tool/cli/help_output.h"
#include "config_tool/commands/tool_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every help text the tool prints on a system.
std::vector<std::string> HelpTexts(CommandLineConventions conventions) {
    std::vector<std::string> texts = {ToolHelpText(CommandTable(), conventions)};
    for (const CommandEntry& command : CommandTable()) texts.push_back(CommandHelpText(command, conventions));
    return texts;
}

TEST(HelpText, WindowsHelpNamesNothingOnlyPosixHas) {
    for (const std::string& text : HelpTexts(CommandLineConventions::kWindows)) {
        for (const char* word : {"/proc", "/sys", "FIFO", "chattr", "chmod", "setfacl", "POSIX", "set-user-ID",
                                 "set-group-ID", "printf", "'...'", "$'", "signal", "shell's"}) {
            EXPECT_EQ(text.find(word), std::string::npos) << word << " in:\n" << text;
        }
    }
}

TEST(HelpText, EachSystemShowsItsOwnShell) {
    const std::string windows = ToolHelpText(CommandTable(), CommandLineConventions::kWindows);
    for (const char* shown : {"--stdin < pw.txt", "asks twice at the console", "\"echo X| ...\" gives\nX",
                              "\"ECHO is off.\"", "^ escapes", "goes through a file\n(<), not echo", "icacls"}) {
        EXPECT_NE(windows.find(shown), std::string::npos) << shown;
    }
    const std::string posix = ToolHelpText(CommandTable(), CommandLineConventions::kPosix);
    for (const char* shown : {"chmod 0640", "a file of /proc or /sys", "(POSIX)"}) {
        EXPECT_NE(posix.find(shown), std::string::npos) << shown;
    }
    EXPECT_EQ(posix.find("ECHO is off"), std::string::npos);
    // The usage lines and the options are the same on both.
    for (const CommandEntry& command : CommandTable()) {
        const std::string posixHelp = CommandHelpText(command, CommandLineConventions::kPosix);
        const std::string windowsHelp = CommandHelpText(command, CommandLineConventions::kWindows);
        EXPECT_EQ(posixHelp.substr(0, posixHelp.find("\n      ")), windowsHelp.substr(0, windowsHelp.find("\n      ")))
            << command.name;
    }
}

}  // namespace
