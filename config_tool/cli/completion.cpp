/*
 * Works out what bash should offer for the word being typed, using the words before it and the
 * command table. The first word gets the command names, help and the tool-wide options. After help
 * it gets the command names. After a known command it gets a --code-page value, the command's
 * options, or "files" where an operand is a path. An unknown command, a value of any other option,
 * and an operand that is not a path all get the empty answer.
 */
#include "config_tool/cli/completion.h"

#include "config_tool/cli/command_arguments.h"
#include "platform/console/file_text.h"

namespace {

// substr stops at the end of text, so a start longer than text compares unequal instead of
// throwing.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// answer starts with the "words" line before any word is added. A typed word that matches nothing
// still gives a word answer, never the empty one.
struct Offer {
    std::string current;  // the word being typed
    std::string answer = "words\n";
    void Add(std::string_view word) {
        if (StartsWith(word, current)) answer.append(word).append("\n");
    }
};

// False for a name the table does not know, so an operand or a mistyped word counts as an option
// without a value.
bool HasValue(std::string_view name) {
    const OptionEntry* option = FindOption(name);
    return option != nullptr && !option->valueName.empty();
}

std::string CodePages(std::string_view prefix, const std::string& typed) {
    Offer offer{typed};
    for (const unsigned codePage : AnsiCodePages()) offer.Add(std::string(prefix) + std::to_string(codePage));
    return offer.answer;
}

}  // namespace

std::string CompletionAnswer(std::span<const CommandEntry> commands, std::size_t wordIndex,
                             const std::vector<std::string>& words) {
    // words[0] is COMP_WORDS[1]: the command.
    if (wordIndex == 0 || wordIndex > words.size()) return "";
    // Maps COMP_CWORD counting onto words. Index 0 (the program) and any index past the end give
    // "", so previous is "" while the command itself is typed.
    const auto word = [&](std::size_t index) { return index >= 1 && index <= words.size() ? words[index - 1] : ""; };
    const std::string current = word(wordIndex);
    const std::string previous = word(wordIndex - 1);
    const auto findCommand = [&](std::string_view name) -> const CommandEntry* {
        for (const CommandEntry& entry : commands) {
            if (entry.name == name) return &entry;
        }
        return nullptr;
    };
    constexpr std::string_view kHelpCommand = "help";
    Offer offer{current};
    if (wordIndex == 1) {
        for (const CommandEntry& command : commands) offer.Add(command.name);
        offer.Add(kHelpCommand);
        offer.Add(OptionName(ToolOption::kHelp));
        offer.Add(OptionName(ToolOption::kVersion));
        return offer.answer;
    }
    if (word(1) == kHelpCommand) {
        if (wordIndex != 2) return "";
        for (const CommandEntry& command : commands) offer.Add(command.name);
        return offer.answer;
    }
    const CommandEntry* command = findCommand(word(1));
    if (command == nullptr) return "";

    // A value follows an option that takes one, as the next word or after
    // "=" (which bash may hand over as a word of its own).
    const std::string_view codePage = OptionName(ToolOption::kCodePage);
    const std::size_t equals = current.find('=');
    // A value typed in the same word, such as "--code-page=12": the candidates keep the
    // "--code-page=" prefix. Any other "--name=" gets nothing.
    if (StartsWith(current, "--") && equals != std::string::npos) {
        const std::string name = current.substr(0, equals);
        if (name == codePage) return CodePages(name + "=", current);
        return "";
    }
    // Bash may hand "--code-page=12" over as "--code-page", "=" and "12", so after a lone "=" the
    // option is two words back.
    const std::string valueOf = previous == "=" ? word(wordIndex - 2) : previous;
    if (valueOf == codePage) return CodePages("", current);
    if (HasValue(valueOf)) return "";

    // After "--" every word is an operand; before it, count the operands.
    std::size_t operands = 0;
    bool ended = false;
    // Counting starts at word 2, past the command. For "get FILE --key K" and a fifth word: FILE
    // counts, --key takes a value so K is skipped, and operands ends at 1.
    for (std::size_t i = 2; i < wordIndex; ++i) {
        const std::string& argument = word(i);
        if (!ended && argument == kEndOfOptions) {
            ended = true;
        } else if (!ended && (HasValue(argument) || argument == "=")) {
            ++i;
        } else if (ended || !StartsWith(argument, "-")) {
            ++operands;
        }
    }
    if (!ended && StartsWith(current, "-")) {
        for (const OptionEntry& option : OptionTable()) {
            if (TakesOption(*command, option)) offer.Add(option.name);
        }
        offer.Add(OptionName(ToolOption::kHelp));
        // "[--] ..." in the usage line: it passes operands that begin with "-".
        if (StartsWith(command->operandsAfter, "[--]")) offer.Add(kEndOfOptions);
        return offer.answer;
    }
    // With kFirst only the first operand is a path, so in the example above (operands 1) nothing
    // is offered.
    const bool path =
        command->paths == OperandPaths::kEvery || (command->paths == OperandPaths::kFirst && operands == 0);
    return path ? "files\n" : "";
}
