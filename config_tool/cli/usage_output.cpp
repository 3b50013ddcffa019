/*
 * Turns a UsageProblem into the sentence printed for wrong usage, and a kind into the name that a
 * JSON failure object carries as "kind". The help tells scripts to test that name, so the names
 * are part of the output contract. Both functions switch over every kind. kOperandCount breaks out
 * and gets the text after the switch: for UsageProblemText, the command's full usage line. That
 * kind, kMissingOption and explain's kUnknownOption read problem.command. The first two
 * dereference it without a check, so they need it set.
 */
#include "config_tool/cli/usage_output.h"

#include "config_tool/output/messages.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/tool_names.h"
#include "platform/console/file_text.h"

std::string UsageProblemText(const UsageProblem& problem) {
    switch (problem.kind) {
        case UsageProblemKind::kNoCommand: return "no command given";
        // The command is shown in plain double quotes. The help-command case below quotes its
        // value with QuoteText.
        case UsageProblemKind::kUnknownCommand: return "unknown command \"" + problem.value + "\"";
        case UsageProblemKind::kHelpUsage: return std::string("usage: ") + kToolName + " help [COMMAND]";
        case UsageProblemKind::kHelpNoCommand: {
            std::string commands;
            // The list comes from the tool's command names, and help is added after them.
            for (const std::string_view name : tool_names::kCommands) {
                commands += (commands.empty() ? "" : ", ") + std::string(name);
            }
            return "no command " + QuoteText(problem.value) + " (the commands: " + commands + ", help)";
        }
        case UsageProblemKind::kUnknownOption:
            // explain: a mistyped option of its own (--jsno) would otherwise
            // pass unseen as the launcher's argument.
            if (problem.command != nullptr && problem.command->optionsFirst) {
                return "unknown option " + problem.option + " (" + std::string(problem.command->name) +
                       "'s own options come first; a launcher argument that begins with \"--\" goes after \"--\": " +
                       kToolName + " " + std::string(problem.command->name) + " -- " + problem.option + " ...)";
            }
            return "unknown option " + problem.option;
        case UsageProblemKind::kNeedsValue: return "option " + problem.option + " needs a value";
        case UsageProblemKind::kTakesNoValue: return "option " + problem.option + " takes no value";
        case UsageProblemKind::kGivenTwice: return "option " + problem.option + " given twice";
        case UsageProblemKind::kBadNumber:
            // The option comes first, then the rejected text, so "--number x" reads "--number
            // takes a decimal 32-bit integer, not "x"".
            return problem.option + " takes a decimal 32-bit integer, not \"" + problem.value + "\"";
        case UsageProblemKind::kBadSeconds:
            return problem.option + " takes seconds, a decimal number such as 10 or 0.5, not \"" + problem.value + "\"";
        case UsageProblemKind::kValueGivenTwice:
            return "VALUE given twice: as an argument and with " + OptionText(ToolOption::kStdin);
        case UsageProblemKind::kNoValue:
            return "no VALUE given (" + OptionText(ToolOption::kStdin) + " reads it from standard input)";
        case UsageProblemKind::kNoTerminal:
            return "no VALUE given, and standard input is no terminal to ask for it (" +
                   OptionText(ToolOption::kStdin) + " reads it from standard input)";
        case UsageProblemKind::kNotInCodePage:
            // The value goes through QuoteText because it holds a character the file's code page
            // cannot hold.
            return problem.option + " " + QuoteText(problem.value) + " holds a character the file's code page lacks";
        case UsageProblemKind::kMissingOption:
            // UsageLine shows the options the command requires without brackets, so the line names
            // the one that is missing.
            return std::string(problem.command->name) + " needs " + problem.option + " (usage: " + kToolName + " " +
                   UsageLine(*problem.command) + ")";
        case UsageProblemKind::kBadCodePage: {
            std::string known;
            // The accepted code pages are listed as the value, comma-separated, in the order
            // AnsiCodePages gives them.
            for (const unsigned codePage : AnsiCodePages()) {
                known += (known.empty() ? "" : ", ") + std::to_string(codePage);
            }
            return problem.option + " takes a Windows ANSI code page (" + known + "), not \"" + problem.value + "\"";
        }
        // Breaks out to the return below, which prints the whole usage line.
        case UsageProblemKind::kOperandCount: break;
    }
    return std::string("usage: ") + kToolName + " " + UsageLine(*problem.command);
}

// These strings are stable identifiers for scripts. The option-related kinds carry an "option"
// prefix, unlike their enumerator names.
const char* UsageProblemName(UsageProblemKind kind) {
    switch (kind) {
        case UsageProblemKind::kNoCommand: return "noCommand";
        case UsageProblemKind::kUnknownCommand: return "unknownCommand";
        case UsageProblemKind::kHelpUsage: return "helpUsage";
        case UsageProblemKind::kHelpNoCommand: return "helpNoCommand";
        case UsageProblemKind::kUnknownOption: return "unknownOption";
        case UsageProblemKind::kNeedsValue: return "optionNeedsValue";
        case UsageProblemKind::kTakesNoValue: return "optionTakesNoValue";
        case UsageProblemKind::kGivenTwice: return "optionGivenTwice";
        case UsageProblemKind::kBadNumber: return "badNumber";
        case UsageProblemKind::kBadSeconds: return "badSeconds";
        case UsageProblemKind::kValueGivenTwice: return "valueGivenTwice";
        case UsageProblemKind::kNoValue: return "noValue";
        case UsageProblemKind::kNoTerminal: return "noTerminal";
        case UsageProblemKind::kNotInCodePage: return "notInCodePage";
        case UsageProblemKind::kMissingOption: return "missingOption";
        case UsageProblemKind::kBadCodePage: return "badCodePage";
        // kOperandCount gets its name from the return after the switch.
        case UsageProblemKind::kOperandCount: break;
    }
    return "operandCount";
}
