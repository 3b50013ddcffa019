/*
 * Builds every help text from the command and option tables, so a new entry appears in the help
 * without any change here. A command's help is its usage line, its paragraph and its options. The
 * tool's help adds an introduction, record selection, secrets, output and statuses, and lists each
 * option with the commands that take it. Windows conventions pick windowsHelp or
 * windowsDescription where these are non-empty, and a different output section. Lines are wrapped
 * to kWidth: by OptionLine for options, by UsageText for usage lines and by Wrapped for the
 * secrets paragraph. Row's blocks carry their own line ends.
 */
#include "config_tool/cli/help_output.h"

#include "config_tool/model/secret_keys.h"
#include "config_tool/output/messages.h"

namespace {

// The terminal width the wrappers aim for. A single word longer than the room left still goes on
// one line.
constexpr std::size_t kWidth = 79;

// "      --wait SECONDS how long ...": the option at `indent`, its help at
// `column`, on the next line where the option reaches it, and wrapped at
// word ends to the width of a terminal.
std::string OptionLine(const OptionEntry& option, std::string_view before, std::size_t indent, std::size_t column,
                       CommandLineConventions conventions) {
    std::string text(indent, ' ');
    text.append(option.name);
    if (!option.valueName.empty()) text.append(" ").append(option.valueName);
    // lineStart is where the current output line begins inside text, so text.size() - lineStart is
    // the column reached.
    std::size_t lineStart = 0;
    // The help goes on the next line when the option leaves fewer than two blanks before column. "
    // --wait SECONDS" is 20 wide, and 22 is not above 24, so it is padded with four blanks.
    if (text.size() + 2 > column) {
        // The +1 counts the "\n" appended next, so lineStart lands on the new line's first
        // character.
        lineStart = text.size() + 1;
        text.append("\n").append(column, ' ');
    } else {
        text.append(column - text.size(), ' ');
    }
    // before is CommandsTaking's "get, set: " in the tool's help. It is wrapped together with the
    // help as one text.
    std::string help(before);
    const bool windows = conventions == CommandLineConventions::kWindows && !option.windowsHelp.empty();
    help.append(windows ? option.windowsHelp : option.help);
    std::size_t at = 0;
    while (at < help.size()) {
        // room is what is left of kWidth on the current line.
        const std::size_t room = kWidth - (text.size() - lineStart);
        std::size_t end = help.size();
        if (end - at > room) {
            // The break goes at the last blank within room. If no blank lies after at, the next
            // blank beyond room is used, so a long word overflows rather than being split. If
            // there is no blank at all, the rest goes on this line.
            end = help.rfind(' ', at + room);
            if (end == std::string::npos || end <= at) end = help.find(' ', at + room);
            if (end == std::string::npos) end = help.size();
        }
        text.append(help, at, end - at);
        at = end;
        while (at < help.size() && help[at] == ' ') ++at;
        if (at < help.size()) {
            lineStart = text.size() + 1;
            text.append("\n").append(column, ' ');
        }
    }
    return text.append("\n");
}

// A usage line at `indent`, wrapped before an option to the width of a
// terminal, the lines after the first indented further.
std::string UsageText(const CommandEntry& command, std::string_view lead, std::size_t indent) {
    const std::string usage = UsageLine(command);
    std::string text(indent, ' ');
    text.append(lead);
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < usage.size()) {
        // Each piece runs up to the next " [", so lines break only before a bracketed option.
        // Searching from at+1 skips the " [" that begins the current piece. A required option,
        // shown without brackets, is no break point.
        std::size_t end = usage.find(" [", at + 1);
        if (end == std::string::npos) end = usage.size();
        // The first piece (the command name with its operands and any required options) is never
        // moved. A later piece moves to a new line, indented four more, when it would pass kWidth.
        if (at > 0 && text.size() - lineStart + (end - at) > kWidth) {
            lineStart = text.size() + 1;
            text.append("\n").append(indent + 4, ' ');
            // The piece's leading blank is skipped, so the new line starts with "[".
            ++at;  // the blank before the option
        }
        text.append(usage, at, end - at);
        at = end;
    }
    return text.append("\n");
}

// "get, set: " before an option's help in the tool's help.
std::string CommandsTaking(std::span<const CommandEntry> commands, const OptionEntry& option) {
    std::string names;
    std::size_t count = 0;
    for (const CommandEntry& command : commands) {
        if (!TakesOption(command, option)) continue;
        names.append(names.empty() ? "" : ", ").append(command.name);
        ++count;
    }
    // An option that every command takes reads "every command: " instead of a list of all the
    // names.
    return count == commands.size() ? "every command: " : names.append(": ");
}

// The blank line at the end separates the introduction from the first usage line.
constexpr char kIntroduction[] = R"(Reads, checks, explains and edits the VESTROPA launcher's configuration file
(kalverion.ini) with the launcher's own rules. The file holds records of two
lines, fields separated by ";": a head line whose second field is the
section, and an entry line with the number, the key and the value,
enciphered as hexadecimal text:
  ;DATABASE;
  3;DB_SYSTEM;9436E252931294EB      (number 3, key DB_SYSTEM, value MSSQL)
The lines pair from the top; a blank or over-long line shifts the pairing.

)";

// An option's name as the help's sentences give it.
std::string Name(ToolOption option) { return OptionText(option); }

// A row of a two-column block: `left` at two blanks, its text at column
// 26, on the next line where `left` reaches it.
std::string Row(const std::string& left, std::string_view text) {
    // A left part that leaves at least one blank before column 26 is padded up to it. For "  no
    // selector" (13 wide), 13 blanks follow. A wider left part puts the text on the next line at
    // column 26.
    constexpr std::size_t kColumn = 26;
    std::string row = "  " + left;
    row += row.size() + 1 < kColumn ? std::string(kColumn - row.size(), ' ') : "\n" + std::string(kColumn, ' ');
    return row.append(text);
}

// Row appends no line end, so each text passed to it ends in "\n". A Row with an empty left
// continues the text above at column 26.
std::string SelectingText() {
    using enum ToolOption;
    const std::string help = Name(kHelp);
    return "  help [COMMAND], COMMAND " + help + ", " + help + ", " + Name(kVersion) +
           "\n"
           "\n"
           "Selecting a record (get, set, remove):\n" +
           Row("no selector", "the launcher's own record: the first whose section\n") +
           Row("", "is \"\", whose key is DB_SYSTEM or whose number is 0\n") +
           Row(Name(kSection) + " S, " + Name(kKey) + " K, " + Name(kNumber) + " N",
               "the first record whose given fields all match,\n") +
           Row("", "byte for byte (letter case included)\n") +
           Row(Name(kLookup), "the product's lookup instead: the first record\n") +
           Row("", "with section S, key K or number N, those left out\n") +
           Row("", "taken as \"\", DB_SYSTEM and 0\n") + "Options take their value as " + Name(kKey) + " K or " +
           Name(kKey) + "=K, each once.\n\n";
}

// The Windows build describes only cmd quoting and gives --stdin examples in cmd. Other builds
// describe both quoting styles and mention Windows code pages. Both then add the shared part about
// JSON output and failures.
std::string OutputText(CommandLineConventions conventions) {
    using enum ToolOption;
    const std::string json = Name(kJson);
    const std::string utf8 = Name(kUtf8);
    const std::string stdinOption = Name(kStdin);
    std::string text;
    if (conventions == CommandLineConventions::kWindows) {
        text = R"(Text output quotes paths and values so that they can be pasted into cmd:
"..." groups cmd reads back from a line typed at its prompt, a character
no cmd line can hold named, and a value holding % also in the form a batch
file needs, with %%. Text to a pipe or a file is in the console's code
page, else the ANSI code page; )" +
               utf8 + " (any command) writes UTF-8 instead,\nand " + stdinOption +
               " reads UTF-8 with it.\n"
               "\n"
               "A value in cmd, without it on the command line:\n"
               "  vestropa-config set kalverion.ini " +
               Name(kKey) + " DB_PASSWORD " + stdinOption + " < pw.txt\n" +
               R"(                          pw.txt holds the value as its one line, in the
                          console's code page
  vestropa-config set kalverion.ini )" +
               Name(kKey) + R"( DB_PASSWORD
                          asks twice at the console, showing nothing typed
echo hands over what stands before the |, blanks too: "echo X| ..." gives
X, "echo X | ..." gives "X " (the tool warns of the blank). With PW empty,
"echo %PW%| ..." gives the text "ECHO is off." (echo(%PW%| ... gives an
empty line). ^ escapes & | < > ^ outside quotes, but cmd reads what
stands before a | once more, so a value that holds them goes through a file
(<), not echo; a % stays as typed at the prompt but is written %% in a
batch file.
)";
    } else {
        text = R"(Text output quotes paths and values so that they can be pasted into the
shell (POSIX: '...', control characters and bytes that are no text
escaped; Windows: "..." groups cmd reads back from a line typed at its
prompt, a character no cmd line can hold named, and a value holding % also
in the form a batch file needs, with %%). On Windows text to a pipe or a
file is in the console's code page, else the ANSI code page; )" +
               utf8 + " (any\ncommand) writes UTF-8 instead.\n";
    }
    return text + json +
           R"( output is UTF-8; a byte that is no UTF-8 appears as \uDCxx (xx the
byte), which no character is. With )" +
           json + R"( a failure, wrong usage too, is
also an object on standard output:
{"error":{"kind":...,"file":...,"text":...},"status":N};
scripts test "kind", never "text" (doc/vestropa-config.schema.json).
)";
}

// "A, B, C or D"
std::string Listed(std::span<const std::string_view> words, std::string_view last) {
    // The last separator is used only before the final word. {"A", "B", "C"} with " or " gives "A,
    // B or C"; one word gives itself, and none gives "".
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text.append(i + 1 == words.size() ? last : ", ");
        text.append(words[i]);
    }
    return text;
}

// A paragraph wrapped at blanks to the width of a terminal.
std::string Wrapped(const std::string& paragraph) {
    // Unlike OptionLine, Wrapped has no indent. Words are joined with single blanks and a line
    // breaks between words.
    std::string text;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        std::size_t end = paragraph.find(' ', at);
        if (end == std::string::npos) end = paragraph.size();
        // A word moves to a new line when the blank plus the word would pass kWidth. The first
        // word of a line is always placed, even if it is longer.
        if (text.size() > lineStart && text.size() - lineStart + 1 + (end - at) > kWidth) {
            text.append("\n");
            lineStart = text.size();
        } else if (text.size() > lineStart) {
            text.append(" ");
        }
        text.append(paragraph, at, end - at);
        // end + 1 steps over the blank. After the last word, end is size, so at passes size and
        // the loop ends.
        at = end + 1;
    }
    return text.append("\n");
}

// The secrets: the words of the rule as the model has them, and what
// masks them.
std::string SecretsText(CommandLineConventions conventions) {
    // The paragraph is assembled first and wrapped afterwards, so the word lists from the model
    // can grow or shrink without manual line breaks.
    const std::vector<std::string_view> words = SecretKeyWords();
    const bool windows = conventions == CommandLineConventions::kWindows;
    return Wrapped(
        "Secrets: a record holds a secret when its key (any letter case) contains " + Listed(words, " or ") +
        "; names a connection string (" + Listed(ConnectionStringWords(), ", ") +
        ", separators left out); or has a part between \"_\", \"-\", \".\" or blanks that, digits at its end "
        "aside, is KEY, KEYS or PIN, or ends in PW or in PASS (not BYPASS, COMPASS): DB_PASS2, DBPASS, SQL_PW, "
        "API_KEY. VESTROPA_SECRET_KEYS adds names of your own: comma-separated glob patterns (* ? [...], any letter "
        "case) matched against the whole key. show, check, set, add and remove print its value, and what tells it "
        "(its encipherment, the program named after it), as ******** (JSON: null, with \"masked\": true) unless " +
        OptionText(ToolOption::kShowSecrets) +
        "; get prints it. Masking keeps secrets off screens and out of logs, nothing more: the key that deciphers "
        "them is in every copy of the program, so only the file's permissions protect them" +
        (windows ? " (icacls: no entry that lets other users read it)"
                 : " (chmod 0640 or 0600, no ACL entry for others)") +
        "; check notes a file of secrets that others may read. Give set and add a secret with " +
        OptionText(ToolOption::kStdin) + " or at their prompt: on the command line it stays in " +
        (windows ? "cmd's" : "the shell's") + " history and shows in the process list.");
}

// The leading line end leaves a blank line after the last option line.
constexpr char kStatuses[] = R"(
Exit status: 0 done, 1 failed (file, record, refused set, add or remove),
2 wrong usage, 4 output that cannot be written (a reader that went away
aside), whatever the command would have ended with; check: 0 usable, 1 not
usable, 3 the file cannot be read; explain: the launcher's status.
)";

// An empty windowsDescription means the Windows build shares the description.
std::string_view DescriptionOf(const CommandEntry& command, CommandLineConventions conventions) {
    const bool windows = conventions == CommandLineConventions::kWindows && !command.windowsDescription.empty();
    return windows ? command.windowsDescription : command.description;
}

}  // namespace

// The options follow the order of the option table, not the command entry. They sit at six blanks
// with their help at column 24, matching the six-blank indent of the descriptions.
std::string CommandHelpText(const CommandEntry& command, CommandLineConventions conventions) {
    std::string text = UsageText(command, std::string("Usage: ") + kToolName + " ", 0);
    text.append(DescriptionOf(command, conventions));
    for (const OptionEntry& option : OptionTable()) {
        if (TakesOption(command, option)) text += OptionLine(option, "", 6, 24, conventions);
    }
    return text;
}

std::string VersionText(const std::string& version) { return std::string(kToolName) + " " + version + "\n"; }

// Usage lines are indented by two. Options are indented by two with their help at column 22, each
// preceded by the names of the commands that take it. The "\n" after the secrets leaves a blank
// line before the output section.
std::string ToolHelpText(std::span<const CommandEntry> commands, CommandLineConventions conventions) {
    std::string text = std::string("Usage: ") + kToolName + " COMMAND ...\n" + kIntroduction;
    for (const CommandEntry& command : commands) {
        text += UsageText(command, "", 2);
        text.append(DescriptionOf(command, conventions));
    }
    text += SelectingText();
    text.append(SecretsText(conventions)).append("\n");
    text += OutputText(conventions);
    text += "\nOptions, and the commands that take them:\n";
    for (const OptionEntry& option : OptionTable()) {
        text += OptionLine(option, CommandsTaking(commands, option), 2, 22, conventions);
    }
    return text + kStatuses;
}

// The text is fixed and the same on every system. It takes no conventions and no command table.
std::string HelpCommandHelpText() {
    return std::string("Usage: ") + kToolName +
           " help [COMMAND]\n"
           "      Without COMMAND the tool's help: every command, selecting a record,\n"
           "      secrets, statuses. With COMMAND that command's usage line, what it\n"
           "      does and its options, as COMMAND " +
           OptionText(ToolOption::kHelp) +
           " prints them. Status 0; a\n"
           "      COMMAND that is none is wrong usage (status 2).\n";
}
