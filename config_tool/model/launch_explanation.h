#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config_path.h"
#include "file_record.h"

// What the launcher would do, run in the current directory with the given
// arguments, and why: each step as the launcher's own functions decide it.
// The parts after a step that ends the run stay empty.
struct ConfigFileStep {
    std::string argument;           // argument 2 as given
    std::string stem, extension;    // its file name, split as the launcher splits it
    ConfigFileNameVerdict verdict;  // kept, or why it was replaced
    std::string path;               // the configuration file used
    std::string absolutePath;       // the same, made absolute
    bool opens;
};

struct RecordStep {
    FileRecord record;
    bool sectionMatches, keyMatches, numberMatches;
};

struct VariantProgramStep {
    std::optional<RecordStep> record;  // none when no record matches
    std::string value;                 // the deciphered database system
    std::string dbSystemName;          // after the mapping
    std::string programName;
    bool namesFileInCurrentDirectory;  // false for a name with "\", "/", ":" or a control byte
    std::string path;                  // where it is looked for
    std::string absolutePath;          // the same, made absolute
    bool exists;
    bool startable;                      // the system would start it as a program
    std::vector<std::string> arguments;  // the variant program's, argument 0 included
    std::string windowsCommandLine;      // as the Windows launcher builds it
};

struct LaunchExplanation {
    std::vector<std::string> arguments;  // as the launcher gets them, argument 0 included
    bool enoughArguments;
    std::optional<ConfigFileStep> configFile;
    std::optional<VariantProgramStep> variantProgram;
    int status;
    std::string message;  // what the launcher writes to standard output
};

// Argument 0, the launcher's own name, is taken to be "VESTROPA".
LaunchExplanation ExplainLaunch(const std::vector<std::string>& launcherArguments);
