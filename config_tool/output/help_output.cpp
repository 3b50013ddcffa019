/*
 * Builds the tool's help text: the full help, the help for one command, the help command's own
 * help and the version line. Command and option texts come from the command and option tables; the
 * Windows build swaps in its own descriptions for explain and set, and its own help for one
 * option. OptionLine and UsageText lay the text out in columns and wrap it at word boundaries to
 * kWidth columns. ToolHelpText puts the fixed sections together in a set order, and that order
 * matters: kShared ends mid-sentence, and the platform's protection text continues it.
 */
#include "help_output.h"

#include "messages.h"
#include "platform_conventions.h"

namespace {

// The widest line the wrapping aims for, so the help fits an 80-column terminal.
constexpr std::size_t kWidth = 79;

// The Windows build's words where the table's name what Windows has not:
// /proc and FIFOs, modes and ACL entries, set-user-ID programs, paths
// others control, POSIX quoting.
constexpr char kWindowsExplain[] = R"(      What VESTROPA would do, run here with these arguments, and why: the
      configuration file (kept or replaced, or why it does not open), the
      record it takes, the database system and its program, whether that
      program exists and Windows can start it (or why not), and the command
      line it would get. Ends with the status the launcher would end with
      (0, 1 or 99), or 3 where that cannot be told (a pipe or a device the
      launcher would read, a program this user cannot read, a kind of
      program Windows could not be asked about). Its own options come
      first; the first other argument, or "--", ends them. An unknown
      --WORD there is wrong usage: "--" passes a launcher argument that
      begins with "--".
)";

constexpr char kWindowsSet[] = R"(      Writes VALUE, enciphered, into the selected record's value field;
      every other byte stays as it is. Without VALUE it is read from
      standard input with --stdin (one line), or asked for twice at the
      console without being shown. Prints the record, the old and the new
      value and, for the launcher's record, the program it will start; then
      "value set: replaced" or "value set: written in place", or
      "unchanged" (the field holds VALUE's encipherment already: the file is
      untouched).
      Refused, the file unchanged, with the reason:
        a value the launcher could not read back (too long for its line, a
          line break, a record without a line end or an empty key field);
        a record whose lines pair otherwise than they look (a blank or
          over-long line before it): mend the file first;
        on the launcher's record, a value that names no program (empty,
          \ / :, control characters, < > " | ? *, a blank at its start or
          end) unless --allow-no-program;
        a read-only file unless --force (it stays read-only); a file this
          user may not write;
        a file with more than one name (hard links) unless
          --break-hard-links (the other names keep the old value), or it
          is written in place (below: then under every name);
        attributes or security the new file cannot be given;
        another editor holding the lock for longer than --wait (Windows
          names no holder: every lock is waited for).
      Where the folder takes no new file from this user, the value is
      written in place, under the editors' lock: the report says so, and
      what a program reading the file at that instant read (the old or the
      new bytes of the record; where the length changes, the rest of the
      file moving). A shorter value fills the old one's blocks, zero bytes
      after it, so nothing moves; a longer one reserves its room first and
      is refused with more than 1 MiB after it; a failure puts the old
      bytes back.
      An empty line on standard input, or an empty answer, is an empty
      value only with --allow-empty. A value that is MSSQL but for its
      letter case gets a warning: only MSSQL maps to SQLSERVER; so does a
      value with control characters, and one of another record with a blank
      at its start or end. Once the value is set, the new files that killed
      sets left beside the file (NAME.vestropa-config-NNN.tmp, which no
      live set holds locked) are removed, and the report says so.
)";

// Only explain and set have Windows-specific descriptions; every other command, and every command
// on other platforms, uses the table's text.
std::string_view DescriptionOf(const CommandEntry& command, CommandLineConventions conventions) {
    if (conventions == CommandLineConventions::kWindows) {
        if (command.command == ToolCommand::kExplain) return kWindowsExplain;
        if (command.command == ToolCommand::kSet) return kWindowsSet;
    }
    return command.description;
}

std::string_view OptionHelpOf(const OptionEntry& option, CommandLineConventions conventions) {
    if (conventions == CommandLineConventions::kWindows && option.option == ToolOption::kAllowUnsafePath) {
        return "changes nothing on Windows";
    }
    return option.help;
}

// "      --wait SECONDS how long ...": the option at `indent`, its help at
// `column`, on the next line where the option reaches it, and wrapped at
// word ends to the width of a terminal.
std::string OptionLine(const OptionEntry& option, std::string_view before, std::size_t indent, std::size_t column,
                       CommandLineConventions conventions) {
    std::string text(indent, ' ');
    text.append(option.name);
    if (!option.valueName.empty()) text.append(" ").append(option.valueName);
    std::size_t lineStart = 0;
    // The help needs at least two blanks after the option name. If the name ends less than two
    // columns before `column`, the help starts on the next line. `lineStart` points just past the
    // newline so that line lengths are counted from there.
    if (text.size() + 2 > column) {
        lineStart = text.size() + 1;
        text.append("\n").append(column, ' ');
    } else {
        // For example, at indent 6 "--wait SECONDS" ends at column 20, so four blanks pad it to
        // column 24, leaving 79 - 24 = 55 columns for the help.
        text.append(column - text.size(), ' ');
    }
    std::string help(before);
    help.append(OptionHelpOf(option, conventions));
    std::size_t at = 0;
    while (at < help.size()) {
        // Measures the room left on the current line from `lineStart`, so the first line and
        // continuation lines are both limited to kWidth.
        const std::size_t room = kWidth - (text.size() - lineStart);
        std::size_t end = help.size();
        if (end - at > room) {
            // Breaks at the last blank within the room. If there is none, a word longer than the
            // room runs past it to the next blank, or to the end of the text.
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
        // The usage line is cut before each " [" so that wrapping falls only between options;
        // searching from at + 1 keeps the current piece's own " [" inside it.
        std::size_t end = usage.find(" [", at + 1);
        if (end == std::string::npos) end = usage.size();
        // The first piece is never moved to a new line (at > 0), however long it is. Continuation
        // lines are indented four columns more than the first.
        if (at > 0 && text.size() - lineStart + (end - at) > kWidth) {
            lineStart = text.size() + 1;
            text.append("\n").append(indent + 4, ' ');
            ++at;  // the blank before the option
        }
        text.append(usage, at, end - at);
        at = end;
    }
    return text.append("\n");
}

// "get, set: " before an option's help in the tool's help.
std::string CommandsTaking(const OptionEntry& option) {
    std::string names;
    std::size_t count = 0;
    for (const CommandEntry& command : CommandTable()) {
        if (!TakesOption(command, option)) continue;
        names.append(names.empty() ? "" : ", ").append(command.name);
        ++count;
    }
    // An option that every command takes says "every command: " instead of listing them all.
    // Otherwise it gets the names joined by ", ", then ": ".
    return count == CommandTable().size() ? "every command: " : names.append(": ");
}

constexpr char kIntroduction[] = R"(Reads, checks, explains and edits the VESTROPA launcher's configuration file
(kalverion.ini) with the launcher's own rules. The file holds records of two
lines, fields separated by ";": a head line whose second field is the
section, and an entry line with the number, the key and the value,
enciphered as hexadecimal text:
  ;DATABASE;
  3;DB_SYSTEM;9436E252931294EB      (number 3, key DB_SYSTEM, value MSSQL)
The lines pair from the top; a blank or over-long line shifts the pairing.

)";

// Ends without a closing period: the protection text appended after it in ToolHelpText begins with
// " (" and finishes the sentence.
constexpr char kShared[] = R"(  help [COMMAND], COMMAND --help, --help, --version

Selecting a record (get, set, remove):
  no selector             the launcher's own record: the first whose section
                          is "", whose key is DB_SYSTEM or whose number is 0
  --section S, --key K, --number N
                          the first record whose given fields all match,
                          byte for byte (letter case included)
  --lookup                the product's lookup instead: the first record
                          with section S, key K or number N, those left out
                          taken as "", DB_SYSTEM and 0
Options take their value as --key K or --key=K, each once.

Secrets: a record holds a secret when its key (any letter case) contains
PASSWORD, PASSWD, PASSWORT, PASSPHRASE, PASSCODE, PWD, SECRET, TOKEN,
CREDENTIAL, KENNWORT, GEHEIM, SCHLUESSEL, ZUGANGSDATEN, ZUGANGSCODE, APIKEY,
PRIVATEKEY or ACCESSKEY; names a connection string (CONNSTR,
CONNECTIONSTRING, CONNECTSTRING, VERBINDUNGSZEICHENFOLGE, separators left
out); or has a part between "_", "-", "." or blanks that, digits at its end
aside, is KEY, KEYS or PIN, or ends in PW or in PASS (not BYPASS, COMPASS):
DB_PASS2, DBPASS, SQL_PW, API_KEY. VESTROPA_SECRET_KEYS adds names of your
own: comma-separated glob patterns (* ? [...], any letter case) matched
against the whole key. show, check, set, add and remove print its value, and what tells
it (its encipherment, the program named after it), as ******** (JSON: null,
with "masked": true) unless --show-secrets; get prints it. Masking keeps
secrets off screens and out of logs, nothing more: the key that deciphers
them is in every copy of the program, so only the file's permissions
protect them)";

constexpr char kPosixProtection[] = R"( (chmod 0640 or 0600, no ACL entry for others); check notes a
file of secrets that others may read. Give set and add a secret with
--stdin or at their prompt: on the command line it stays in the shell's
history and shows in the process list.

Text output quotes paths and values so that they can be pasted into the
shell (POSIX: '...', control characters and bytes that are no text
escaped; Windows: "..." groups cmd reads back from a line typed at its
prompt, a character no cmd line can hold named, and a value holding % also
in the form a batch file needs, with %%). On Windows text to a pipe or a
file is in the console's code page, else the ANSI code page; --utf8 (any
command) writes UTF-8 instead.
)";

constexpr char kWindowsProtection[] = R"( (icacls: no entry that lets other users read it); check
notes a file of secrets that others may read. Give set and add a secret
with --stdin or at their prompt: on the command line it stays in cmd's
history and shows in the process list.

Text output quotes paths and values so that they can be pasted into cmd:
"..." groups cmd reads back from a line typed at its prompt, a character
no cmd line can hold named, and a value holding % also in the form a batch
file needs, with %%. Text to a pipe or a file is in the console's code
page, else the ANSI code page; --utf8 (any command) writes UTF-8 instead,
and --stdin reads UTF-8 with it.

A value in cmd, without it on the command line:
  vestropa-config set kalverion.ini --key DB_PASSWORD --stdin < pw.txt
                          pw.txt holds the value as its one line, in the
                          console's code page
  vestropa-config set kalverion.ini --key DB_PASSWORD
                          asks twice at the console, showing nothing typed
echo hands over what stands before the |, blanks too: "echo X| ..." gives
X, "echo X | ..." gives "X " (the tool warns of the blank). With PW empty,
"echo %PW%| ..." gives the text "ECHO is off." (echo(%PW%| ... gives an
empty line). ^ escapes & | < > ^ outside quotes, but cmd reads what
stands before a | once more, so a value that holds them goes through a file
(<), not echo; a % stays as typed at the prompt but is written %% in a
batch file.
)";

constexpr char kJson[] = R"(--json output is UTF-8; a byte that is no UTF-8 appears as \uDCxx (xx the
byte), which no character is. With --json a failure, wrong usage too, is
also an object on standard output:
{"error":{"kind":...,"file":...,"text":...},"status":N};
scripts test "kind", never "text" (doc/vestropa-config.schema.json).
)";

constexpr char kStatuses[] = R"(
Exit status: 0 done, 1 failed (file, record, refused set, add or remove),
2 wrong usage, 4 output that cannot be written (a reader that went away
aside), whatever the command would have ended with; check: 0 usable, 1 not
usable, 3 the file cannot be read; explain: the launcher's status.
)";

}  // namespace

std::string CommandHelpText(const CommandEntry& command, CommandLineConventions conventions) {
    // A single command's help starts its usage line at column 0 and puts option help at column 24.
    // The tool's help indents each usage line by 2 and puts option help at column 22.
    std::string text = UsageText(command, std::string("Usage: ") + kToolName + " ", 0);
    text.append(DescriptionOf(command, conventions));
    for (const OptionEntry& option : OptionTable()) {
        if (TakesOption(command, option)) text += OptionLine(option, "", 6, 24, conventions);
    }
    return text;
}

std::string VersionText(const std::string& version) { return std::string(kToolName) + " " + version + "\n"; }

std::string ToolHelpText(CommandLineConventions conventions) {
    // The sections follow in a fixed order: introduction, each command, selecting and secrets, the
    // platform's protection and quoting text, JSON, the options and the exit statuses.
    std::string text = std::string("Usage: ") + kToolName + " COMMAND ...\n" + kIntroduction;
    for (const CommandEntry& command : CommandTable()) {
        text += UsageText(command, "", 2);
        text.append(DescriptionOf(command, conventions));
    }
    text += kShared;
    text += conventions == CommandLineConventions::kWindows ? kWindowsProtection : kPosixProtection;
    text += kJson;
    text += "\nOptions, and the commands that take them:\n";
    for (const OptionEntry& option : OptionTable()) {
        // Each option's help is preceded by the commands that take it, as worked out by
        // CommandsTaking.
        text += OptionLine(option, CommandsTaking(option), 2, 22, conventions);
    }
    return text + kStatuses;
}

std::string HelpCommandHelpText() {
    return std::string("Usage: ") + kToolName +
           " help [COMMAND]\n"
           "      Without COMMAND the tool's help: every command, selecting a record,\n"
           "      secrets, statuses. With COMMAND that command's usage line, what it\n"
           "      does and its options, as COMMAND --help prints them. Status 0; a\n"
           "      COMMAND that is none is wrong usage (status 2).\n";
}
