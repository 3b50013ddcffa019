#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config_tool/model/file_note.h"
#include "config_tool/model/file_problem.h"
#include "config_tool/model/file_record.h"
#include "launcher/config_path.h"
#include "launcher/launcher.h"
#include "platform/program/program_file.h"

// What the launcher would do, run in the current directory with the given
// arguments, and why: each step as the launcher's own functions decide it.
// The parts after a step that ends the run stay empty.
struct ConfigFileStep {
    std::string argument;           // argument 2 as given
    std::string stem, extension;    // its file name, split as the launcher splits it
    ConfigFileNameVerdict verdict;  // kept, or why it was replaced
    std::string path;               // the configuration file used
    std::string absolutePath;       // the same, made absolute
    bool opens = false;
    // Why it does not open. A FIFO, a device, or anything else whose bytes
    // need not end (FileProblem::kNotRegularFile, a socket aside) is not read
    // here: the launcher opens and reads it all the same, and waits, or
    // reads what the device gives.
    std::optional<FileProblem> problem;
    bool launcherReadsAnyway = false;  // it does not open here, but the launcher reads it (LauncherReadsAnyway)
    std::vector<Note> notes;           // on the file as a whole, as check tells them: a UTF-16 byte-order mark
};

struct RecordStep {
    FileRecord record;
    bool sectionMatches = false, keyMatches = false, numberMatches = false;
};

struct VariantProgramStep {
    std::optional<RecordStep> record;  // none when no record matches
    std::string value;                 // the deciphered database system
    std::string dbSystemName;          // after the mapping
    std::string programName;
    bool namesFileInCurrentDirectory = false;  // false for a name with "\", "/", ":" or a control byte
    std::string path;                          // where it is looked for
    std::string absolutePath;                  // the same, made absolute
    bool exists = false;
    bool startable = false;  // the system would start it as a program
    // It exists, but whether the system would start it cannot be told
    // (JudgementCannotTell): `startable` is then no answer.
    bool startUntold = false;
    // The system's judgement: why it would not start it (or, for a file
    // that cannot be read here, that this cannot be told), or on Windows
    // the subsystem it starts in.
    ProgramJudgement program;
    std::vector<std::string> namesInOtherCase;  // it does not exist: names beside it in another letter case
    // The variant program's arguments after argument 0, which is the
    // launcher's own argument 0, as the launcher's caller gave it.
    std::vector<std::string> arguments;
    // The command line the Windows launcher builds, after argument 0 and
    // the blank that follows it.
    std::string windowsCommandLineAfterProgram;
};

// Why the launcher's exit status cannot be told.
enum class UntoldStatus {
    kTold,
    kFileReadAnyway,     // the launcher would wait on a FIFO or read a device as its configuration file
    kSystemNotAsked,     // the system could not be asked whether it runs programs of the variant program's kind
    kProgramUnreadable,  // the system judges the variant program by bytes this user cannot read
};

struct LaunchExplanation {
    std::vector<std::string> arguments;  // as the launcher gets them, argument 0 included
    bool enoughArguments = false;        // at least kLeastArguments after the program name
    std::optional<ConfigFileStep> configFile;
    std::optional<VariantProgramStep> variantProgram;
    // None where it cannot be told: the launcher would wait on a FIFO or
    // read a device as its configuration file, or the variant program
    // cannot be read here to judge it.
    std::optional<int> status;
    UntoldStatus untold = UntoldStatus::kTold;  // why, where there is no status
    std::string message;                        // what the launcher writes to standard output
};

// Argument 0, the launcher's own name, is taken to be "VESTROPA".
LaunchExplanation ExplainLaunch(const std::vector<std::string>& launcherArguments);

// True for a configuration file the launcher reads though the tool does
// not: a FIFO or pipe, a device (on POSIX a socket fails to open).
bool LauncherReadsAnyway(const FileProblem& problem);
