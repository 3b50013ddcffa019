/*
 * Replays the launcher's start with the launcher's own functions to explain what it would do in
 * the current directory. It follows each step: the argument count, the choice and opening of the
 * configuration file, the lookup of the database-system record, the naming and locating of the
 * variant program, and whether the system would start it. The lookup and NameChildProgram set the
 * launcher's globals ConfigRecord, DbSystemName and ChildProgramName, so they must run in that
 * order before those globals are read. The file opened here stays open through the lookup.
 */
#include "config_tool/model/launch_explanation.h"

#include <cstring>

#include "config/record_lookup.h"
#include "config_tool/model/byte_sources.h"
#include "config_tool/model/file_problem.h"
#include "config_tool/model/path_text.h"
#include "config_tool/model/record_stream.h"
#include "launcher/child_program.h"
#include "launcher/launcher.h"
#include "platform/launcher/platform.h"
#include "platform/launcher/windows_command_line.h"

namespace {

// `file` is opened the way the launcher proves the file exists, and read
// once from it for everything that follows.
ConfigFileStep ExplainConfigFile(const std::string& argument, char* argv[], ConfigFile* file) {
    ConfigFileStep step;
    step.argument = argument;
    ConfigPathPieces pieces;
    SplitConfigPath(argument.c_str(), &pieces, PlatformIsInternalLeadByte);
    step.stem = pieces.stem;
    step.extension = pieces.extension;
    step.verdict = JudgeConfigFileName(argument.c_str(), PlatformIsInternalLeadByte);
    // ChooseConfigPath leaves its choice in argv[2] in place, which is why the path is read back
    // from argv[2] right after.
    ChooseConfigPath(argv, PlatformIsInternalLeadByte);
    step.path = argv[2];
    step.absolutePath = AbsolutePath(step.path);
    step.opens = OpenConfigFile(step.path, file);
    if (!step.opens) {
        step.problem = WhyNotOpened(step.path, *file);
        step.launcherReadsAnyway = LauncherReadsAnyway(*step.problem);
    }
    return step;
}

// The launcher's lookup on the open file: the record it takes, left in
// ConfigRecord as the launcher's own lookup leaves it. A UTF-16 file is
// noted on the way, as check notes it: the launcher reads its bytes one by
// one all the same.
std::optional<RecordStep> ExplainRecord(ConfigFile* file, std::vector<Note>* notes) {
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(file));
    const LookupRequest request = LauncherRequest();
    RawRecord record;
    std::optional<RecordStep> step;
    // The walk stops at the first matching record, as the launcher's lookup does. The three flags
    // record which of the request's fields actually matched.
    while (!step && StreamNextRecord(&stream, &record)) {
        if (!MatchesRequest(record, request)) continue;
        TakeFoundRecord(&record, &ConfigRecord);
        step = RecordStep{FileRecordOf(record, true), request.section == record.section, request.key == record.key,
                          request.number == record.number};
    }
    // With no match, ConfigRecord is still handed the not-found result the launcher's lookup
    // gives, so NameChildProgram works from it.
    if (!step) TakeFoundRecord(nullptr, &ConfigRecord);
    if (StartsWithUtf16Mark(stream)) notes->push_back({NoteKind::kUtf16, 1});
    return step;
}

// The command line after argument 0 and its blank. Argument 0 is the
// launcher's own, whatever it is: a stand-in without blanks is formatted
// and cut off again.
std::string WindowsCommandLineAfterProgram(const std::vector<std::string>& arguments) {
    // "X" has no blanks, so it formats as itself followed by one blank, and substr(2) removes
    // exactly those two characters.
    std::vector<const char*> argv = {"X"};
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(argv.size());
    std::string line(FormatWindowsCommandLine(argc, argv.data(), nullptr), '\0');
    FormatWindowsCommandLine(argc, argv.data(), line.data());
    return line.substr(2);
}

// The Windows launcher puts its own default path in argument 2 (here the
// second after argument 0), with "\".
std::vector<std::string> WindowsVariantProgramArguments(std::vector<std::string> arguments,
                                                        const ConfigFileStep& configFile) {
    // This vector lacks argument 0, so index 1 is the launcher's argument 2. It is replaced only
    // when the name was not judged a configuration file name.
    if (configFile.verdict != ConfigFileNameVerdict::kConfigFileName) arguments[1] = kWindowsDefaultConfigPath;
    return arguments;
}

VariantProgramStep ExplainVariantProgram(ConfigFileStep* configFile, ConfigFile* file, int argc, char* argv[]) {
    VariantProgramStep step;
    step.record = ExplainRecord(file, &configFile->notes);
    NameChildProgram();
    step.value = ConfigRecord.value;
    step.dbSystemName = DbSystemName;
    step.programName = ChildProgramName;
    char path[kChildProgramFileSize];
    step.namesFileInCurrentDirectory = LocateChildProgramFile(ChildProgramName, path, sizeof path);
    step.path = step.namesFileInCurrentDirectory ? path : "";
    step.absolutePath = step.namesFileInCurrentDirectory ? AbsolutePath(path) : "";
    step.exists = step.namesFileInCurrentDirectory && PlatformPathExists(path);
    if (step.namesFileInCurrentDirectory) step.program = PlatformJudgeProgram(path);
    step.startable = step.exists && step.program.problem == ProgramProblem::kNone;
    step.startUntold = step.exists && JudgementCannotTell(step.program);
    // Names in another letter case are sought only when the judgement found the program missing
    // with an empty `via`.
    if (step.namesFileInCurrentDirectory && step.program.problem == ProgramProblem::kMissing &&
        step.program.via.empty()) {
        step.namesInOtherCase = NamesInOtherCase(path);
    }
    step.arguments.assign(argv + 1, argv + argc);
    step.windowsCommandLineAfterProgram =
        WindowsCommandLineAfterProgram(WindowsVariantProgramArguments(step.arguments, *configFile));
    return step;
}

}  // namespace

LaunchExplanation ExplainLaunch(const std::vector<std::string>& launcherArguments) {
    LaunchExplanation explanation;
    explanation.arguments = {"VESTROPA"};
    explanation.arguments.insert(explanation.arguments.end(), launcherArguments.begin(), launcherArguments.end());
    std::vector<char*> argv;
    // argv points into the strings of explanation.arguments, so that vector must not change size
    // while argv is in use. The trailing null ends argv as C's argv[argc] does.
    for (std::string& argument : explanation.arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(explanation.arguments.size());

    explanation.enoughArguments = HasEnoughArguments(argc);
    if (!explanation.enoughArguments) {
        explanation.status = kStatusWrongArgumentCount;
        explanation.message = std::string(kWrongArgumentCountMessage) + "\n";
        return explanation;
    }
    ConfigFile file;
    explanation.configFile = ExplainConfigFile(explanation.arguments[2], argv.data(), &file);
    if (!explanation.configFile->opens) {
        // The launcher reads a FIFO or device anyway, so no status can be told. Any other open
        // failure stops it with its missing-file message.
        if (explanation.configFile->launcherReadsAnyway) {
            explanation.untold = UntoldStatus::kFileReadAnyway;
        } else {
            explanation.status = kStatusNotStarted;
            explanation.message = kConfigFileMissingMessage;
        }
        return explanation;
    }
    explanation.variantProgram = ExplainVariantProgram(&*explanation.configFile, &file, argc, argv.data());
    CloseConfigFile(&file);
    const VariantProgramStep& program = *explanation.variantProgram;
    // Status 0 when the program would start. A known refusal gives the launcher's not-started
    // status and message. Otherwise the status stays empty and `untold` says whether the program
    // was unreadable here or the system could not be asked.
    if (program.startable) {
        explanation.status = 0;
    } else if (!program.startUntold) {
        explanation.status = kStatusNotStarted;
        explanation.message = kChildNotStartedMessage;
    } else {
        explanation.untold = program.program.problem == ProgramProblem::kUnreadable ? UntoldStatus::kProgramUnreadable
                                                                                    : UntoldStatus::kSystemNotAsked;
    }
    return explanation;
}

bool LauncherReadsAnyway(const FileProblem& problem) {
    // Every non-regular file other than a socket counts, so a socket gives a told, not-started
    // outcome instead.
    return problem.open == OpenProblem::kNotRegularFile && problem.special != SpecialFile::kSocket;
}
