/*
 * Runs the command-line tool. The first argument picks a command from a fixed table or asks for
 * help or the version, and the remaining arguments go to that command along with both output
 * streams. Help and version write to out and end with kToolDone; no argument or an unknown name
 * reports wrong usage on err.
 */
#include "tool.h"

#include "commands.h"
#include "tool_status.h"
#include "tool_version.h"

namespace {

constexpr char kHelp[] = R"(Usage: vestropa-config COMMAND ...
Reads, explains and edits the VESTROPA launcher's configuration file
(kalverion.ini) with the launcher's own rules.

  explain [--json] [--] ARG1 ARG2 ARG3 ...
      What VESTROPA would do, run here with these arguments, and why; ends
      with the status the launcher would end with (0, 1 or 99).
  show FILE [--json]
      Every record in file order, its value deciphered, and the lines the
      launcher reads differently from how they look.
  get FILE [--section S] [--key K] [--number N]
      The deciphered value of the record the lookup takes: the first whose
      section is S, whose key is K or whose number is N (by default the
      launcher's own: section "", key DB_SYSTEM, number 0).
  set FILE [--section S] [--key K] [--number N] [--] VALUE
      Writes VALUE, enciphered, into that record; every other byte of the
      file stays as it is, and the file is replaced in one step. Refused,
      with the file unchanged, when the launcher could not read VALUE back.
  encipher [--] TEXT
  decipher HEX
      One value, as the file holds it and as the launcher reads it.
  --help, --version

Exit status: 0 done, 1 failed (file, record, refused set), 2 wrong usage;
explain: the launcher's status.
)";

// Each command gets its own arguments without the command name, plus the output and error streams,
// and returns the exit status.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"explain", RunExplainCommand}, {"show", RunShowCommand},         {"get", RunGetCommand},
    {"set", RunSetCommand},         {"encipher", RunEncipherCommand}, {"decipher", RunDecipherCommand},
};

}  // namespace

int RunConfigTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return ReportWrongUsage(err, "no command given");
    const std::string& name = arguments[0];
    // Only the first argument is tested for help, so a later --help is passed on to the command.
    if (name == "--help" || name == "-h") {
        out << kHelp;
        return kToolDone;
    }
    if (name == "--version") {
        out << kToolName << " " << kToolVersion << "\n";
        return kToolDone;
    }
    for (const Command& command : kCommands) {
        // Names are compared exactly, and the first matching entry runs.
        if (name == command.name) return command.run({arguments.begin() + 1, arguments.end()}, out, err);
    }
    return ReportWrongUsage(err, "unknown command \"" + name + "\"");
}
