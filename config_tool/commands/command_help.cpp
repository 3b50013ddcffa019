/*
 * Holds each command's help text and the text all commands share, and builds from them the help
 * for one command, the whole tool's help and a bare usage line. Lookups go through kCommandHelp by
 * name in table order. ToolHelpText joins the introduction, then every entry's usage and text in
 * table order, then the shared part. IsHelpOption decides which arguments ask for help, and adds
 * two spellings only when the platform conventions are Windows's.
 */
#include "command_help.h"

#include "messages.h"
#include "platform_conventions.h"

namespace {

// Table order is the order in which the whole help lists the commands. FindCommandHelp returns the
// first entry with a matching name, so a later entry with the same name would never be found. Each
// text starts indented and ends in its own line feed, because the builders append it right after
// the usage line's line feed and add nothing after it.
constexpr CommandHelp kCommandHelp[] = {
    {"explain", "explain [--json] [--show-secrets] [--] ARG1 ARG2 ARG3 ...",
     R"(      What VESTROPA would do, run here with these arguments, and why: the
      configuration file (kept or replaced, or why it does not open), the
      record it takes, the database system and its program, whether that
      program exists and the system can start it (or why not), and the
      command line it would get. Ends with the status the launcher would end
      with (0, 1 or 99), or 3 where that cannot be told (a FIFO, a device or
      a file of /proc or /sys the launcher would read, a program this user
      cannot read). Its own options
      come first; the first other argument, or "--", ends them.
)"},
    {"show", "show FILE [--show-secrets] [--json]",
     R"(      Every record in file order, its value deciphered, printed as it is
      read, then notes on the lines the launcher reads otherwise than they
      look. A secret's value is masked (see Secrets). Status 0.
)"},
    {"check", "check FILE [--show-secrets] [--json]",
     R"(      Whether the launcher reads a database system it can start a program
      for: the record it takes, the program, and every problem with its
      line (no such record, an empty value or one that is no encipherment,
      a name no program has, UTF-16 or [section]/key=value files, lines
      that shift the pairing, CR-only line ends, text after 0x1A, zero
      bytes, a last line without line end). Oddities the launcher reads past
      (characters after a value's blocks) are notes that leave it usable.
      Status 0 usable, 1 not usable, 3 the file cannot be read.
)"},
    {"get", "get FILE [SELECTOR...] [--json]",
     R"(      The deciphered value of the selected record, a secret's too (the
      request names the record). Warns on standard error
      when the value is not what a usable file holds, and when the record
      looks meant to be the launcher's but the launcher reads another.
)"},
    {"set",
     "set FILE [SELECTOR...] [--dry-run] [--force] [--allow-no-program] [--break-hard-links] "
     "[--allow-unsafe-path] [--wait SECONDS] [--show-secrets] [--json] [--] [VALUE | --stdin]",
     R"(      Writes VALUE, enciphered, into the selected record's value field;
      every other byte stays as it is. Without VALUE it is read from
      standard input with --stdin (one line), or asked for twice at the
      terminal without being shown. Prints the record, the old and the
      new value and, for the launcher's record, the program it will start;
      then "value set: replaced" or "value set: written in place", or
      "unchanged" (the field holds VALUE's encipherment already: the file is
      untouched).
      Refused, the file unchanged, with the reason:
        a value the launcher could not read back (too long for its line, a
          line break, a record without a line end or an empty key field);
        a record whose lines pair otherwise than they look (a blank or
          over-long line before it): mend the file first;
        on the launcher's record, a value that names no program (empty,
          \ / :, control bytes, < > " | ? *) unless --allow-no-program;
        a read-only file unless --force (it stays read-only); a file this
          user may not write;
        a file with more than one name (hard links) unless
          --break-hard-links (the other names keep the old value);
        metadata the new file cannot be given (owner, group, mode, ACL,
          extended attributes);
        a path others control (POSIX): a directory on the way that belongs
          to, or is writable by, another user than root, the file's owner
          and you (a sticky one aside), or a link followed that belongs to
          one, or lies in a sticky directory every user may write and
          belongs neither to its owner nor to you; such a user could steer
          the edit elsewhere, unless --allow-unsafe-path;
        another editor holding the lock for longer than --wait.
      A value that is MSSQL but for its letter case gets a warning: only
      MSSQL maps to SQLSERVER.
      --dry-run      take every step but the last: write nothing
      --force        write a read-only file
      --allow-no-program
                     write a name no program has into the launcher's record
      --break-hard-links
                     replace a file of several names under this one
      --allow-unsafe-path
                     edit through a path others control
      --wait SECONDS how long to wait for another editor (default 10, 0
                     not at all)
      --stdin        read VALUE from standard input
      --show-secrets show a secret's old and new value
)"},
    {"encipher", "encipher [--] TEXT | encipher --stdin",
     R"(      TEXT as the file holds a value: upper-case hexadecimal text of
      8-byte blocks; with --stdin TEXT is read from standard input (one
      line). Warns when TEXT holds a line end, which no record's value can
      hold.
)"},
    {"decipher", "decipher HEX",
     R"(      A value field as the launcher reads it. Warns when HEX is empty or not
      the encipherment of a value.
)"},
};

// Printed between the tool's usage line and the first command. Its closing empty line keeps it
// apart from that command's usage.
constexpr char kIntroduction[] = R"(Reads, checks, explains and edits the VESTROPA launcher's configuration file
(kalverion.ini) with the launcher's own rules.

)";

// Appended after the last command's text. Its first line is indented two spaces like the commands'
// usage lines, and it is the only place the help and version forms are listed.
constexpr char kShared[] = R"(  help [COMMAND], COMMAND --help, --help, --version

Selecting a record (get, set):
  no selector             the launcher's own record: the first whose section
                          is "", whose key is DB_SYSTEM or whose number is 0
  --section S, --key K, --number N
                          the first record whose given fields all match,
                          byte for byte (letter case included)
  --lookup                the product's lookup instead: the first record
                          with section S, key K or number N, those left out
                          taken as "", DB_SYSTEM and 0
Options take their value as --key K or --key=K, each once.

Secrets: a record whose key contains PASSWORD, PASSWD, PWD, SECRET, TOKEN or
CREDENTIAL (any letter case), or has PASS as a part between "_", "-" or "."
(DB_PASS), holds a secret. show, check and set print its value, and what
tells it (its encipherment, the program named after it), as ******** (JSON:
null, with "masked": true) unless --show-secrets; get prints it. Give set a
secret with --stdin or at its prompt: on the command line it stays in the
shell's history and shows in the process list.

Text output quotes paths and values so that they can be pasted into the
shell (POSIX: '...', control characters and bytes that are no text
escaped; Windows: "..." groups cmd reads back, a character no cmd line can
hold named). On Windows text to a pipe or a file is in the console's code
page, else the ANSI code page; --utf8 (any command) writes UTF-8 instead.
--json output is UTF-8; a byte that is no UTF-8 appears as \uDCxx (xx the
byte), which no character is. With --json a failure is also an object on
standard output: {"error":{"file":...,"message":...},"status":N}.

Exit status: 0 done, 1 failed (file, record, refused set, output that
cannot be written), 2 wrong usage; check: 0 usable, 1 not usable, 3 the
file cannot be read; explain: the launcher's status.
)";

}  // namespace

// Linear search that compares the whole name byte for byte. A prefix of a name, or another letter
// case, finds nothing and yields null.
const CommandHelp* FindCommandHelp(std::string_view name) {
    for (const CommandHelp& help : kCommandHelp) {
        if (name == help.name) return &help;
    }
    return nullptr;
}

// A name that is no command gives the empty string rather than null, so the result can be streamed
// as it is.
const char* UsageOf(std::string_view name) {
    const CommandHelp* help = FindCommandHelp(name);
    return help != nullptr ? help->usage : "";
}

// For the get entry this gives "Usage: ", the tool's name, " get FILE [SELECTOR...] [--json]" and
// a line feed, followed by the entry's indented paragraph.
std::string CommandHelpText(const CommandHelp& help) {
    return std::string("Usage: ") + kToolName + " " + help.usage + "\n" + help.text;
}

// Only the whole help gets the generic COMMAND usage line and the introduction. Each command's
// usage here is indented two spaces and lacks the tool's name, unlike the line CommandHelpText
// builds.
std::string ToolHelpText() {
    std::string text = std::string("Usage: ") + kToolName + " COMMAND ...\n" + kIntroduction;
    for (const CommandHelp& help : kCommandHelp) text += std::string("  ") + help.usage + "\n" + help.text;
    return text + kShared;
}

// Arguments are compared whole and with letter case, so "--HELP" or "--help=x" is no help option.
bool IsHelpOption(std::string_view argument) {
    if (argument == "--help" || argument == "-h") return true;
    // The Windows spellings count only under Windows conventions; elsewhere "/?" or "-?" stays an
    // ordinary argument, such as a file name.
    return kPlatformConventions == CommandLineConventions::kWindows && (argument == "/?" || argument == "-?");
}
