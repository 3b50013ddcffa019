/*
 * Words a UsageProblem from the command-line parser as one line. Each kind builds a sentence
 * around the option and the value given. A missing option or a wrong operand count ends with the
 * command's usage line from UsageLine.
 */
#include "usage_output.h"

#include "file_text.h"
#include "messages.h"

std::string UsageProblemText(const UsageProblem& problem) {
    switch (problem.kind) {
        case UsageProblemKind::kUnknownOption: return "unknown option " + problem.option;
        case UsageProblemKind::kNeedsValue: return "option " + problem.option + " needs a value";
        case UsageProblemKind::kTakesNoValue: return "option " + problem.option + " takes no value";
        case UsageProblemKind::kGivenTwice: return "option " + problem.option + " given twice";
        case UsageProblemKind::kBadNumber:
            // The bad value is enclosed in plain double quotes, not QuoteText: --number 12x gives
            // "--number takes a decimal 32-bit integer, not "12x"".
            return problem.option + " takes a decimal 32-bit integer, not \"" + problem.value + "\"";
        case UsageProblemKind::kBadSeconds:
            return problem.option + " takes seconds, a decimal number such as 10 or 0.5, not \"" + problem.value + "\"";
        case UsageProblemKind::kMissingOption:
            return std::string(problem.command->name) + " needs " + problem.option + " (usage: " + kToolName + " " +
                   UsageLine(*problem.command) + ")";
        case UsageProblemKind::kBadCodePage: {
            std::string known;
            // The known code pages are listed in AnsiCodePages' order, joined by ", ".
            for (const unsigned codePage : AnsiCodePages()) {
                known += (known.empty() ? "" : ", ") + std::to_string(codePage);
            }
            return problem.option + " takes a Windows ANSI code page (" + known + "), not \"" + problem.value + "\"";
        }
        // kOperandCount breaks out to the bare usage line below, which dereferences
        // problem.command.
        case UsageProblemKind::kOperandCount: break;
    }
    return std::string("usage: ") + kToolName + " " + UsageLine(*problem.command);
}
