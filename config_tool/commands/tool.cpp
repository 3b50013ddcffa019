#include "tool.h"

#include "commands.h"
#include "platform_conventions.h"
#include "tool_status.h"
#include "tool_version.h"
#include "value_cipher.h"

namespace {

constexpr char kHelp[] = R"(Usage: vestropa-config COMMAND ...
Reads, checks, explains and edits the VESTROPA launcher's configuration file
(kalverion.ini) with the launcher's own rules.

  explain [--json] [--] ARG1 ARG2 ARG3 ...
      What VESTROPA would do, run here with these arguments, and why; ends
      with the status the launcher would end with (0, 1 or 99).
  show FILE [--json]
      Every record in file order, its value deciphered, and notes on the
      lines the launcher reads otherwise than they look.
  check FILE [--json]
      Whether the launcher reads a database system it can start a program
      for: the record it takes, the program, and every problem with its
      line (no such record, an empty value or one that is no encipherment,
      a name no program has, UTF-16 or [section]/key=value files, lines
      that shift the pairing, text after 0x1A, zero bytes, a last line
      without line end). Status 0 usable, 1 not.
  get FILE [SELECTOR...] [--json]
      The deciphered value of the selected record. Warns on standard error
      when the value is not what a usable file holds.
  set FILE [SELECTOR...] [--dry-run] [--force] [--json] [--] VALUE
      Writes VALUE, enciphered, into the selected record's value field;
      every other byte stays as it is. Prints the record, the old and the
      new value and, for the launcher's record, the program it will start;
      then "value set: replaced" or "value set: written in place", or
      "unchanged" (the record holds VALUE already: the file is untouched).
      --dry-run shows all of it and writes nothing; a read-only file is
      refused unless --force. Refused, the file unchanged, when the
      launcher could not read VALUE back.
  encipher [--] TEXT
  decipher HEX
      One value, as the file holds it and as the launcher reads it.
  --help, --version

Selecting a record (get, set):
  no selector             the launcher's own record: the first whose section
                          is "", whose key is DB_SYSTEM or whose number is 0
  --section S, --key K, --number N
                          the first record whose given fields all match,
                          byte for byte (letter case included)
  --lookup                the product's lookup instead: the first record
                          with section S, key K or number N, those left out
                          taken as "", DB_SYSTEM and 0
Options take their value as --key K or --key=K.

Text output quotes paths and values so that they can be pasted into the
shell; control characters and bytes that are no text appear escaped.
--json output is UTF-8; a byte that is no UTF-8 appears as \uDCxx (xx the
byte), which no character is.

Exit status: 0 done, 1 failed (file, record, refused set, check found the
file unusable), 2 wrong usage; explain: the launcher's status.
)";

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"explain", RunExplainCommand},   {"show", RunShowCommand}, {"check", RunCheckCommand},
    {"get", RunGetCommand},           {"set", RunSetCommand},   {"encipher", RunEncipherCommand},
    {"decipher", RunDecipherCommand},
};

int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return FailWithUsage(err, "no command given");
    const std::string& name = arguments[0];
    const bool windowsHelp = name == "/?" && kPlatformConventions == CommandLineConventions::kWindows;
    if (name == "--help" || name == "-h" || windowsHelp) {
        out << kHelp;
        return kToolDone;
    }
    if (name == "--version") {
        out << kToolName << " " << kToolVersion << "\n";
        return kToolDone;
    }
    for (const Command& command : kCommands) {
        if (name == command.name) return command.run({arguments.begin() + 1, arguments.end()}, out, err);
    }
    return FailWithUsage(err, "unknown command \"" + name + "\"");
}

}  // namespace

int RunConfigTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const int status = RunCommand(arguments, out, err);
    ForgetValueKey();
    return status;
}
