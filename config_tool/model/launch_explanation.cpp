#include "launch_explanation.h"

#include <cstring>

#include "byte_sources.h"
#include "child_program.h"
#include "launcher.h"
#include "path_text.h"
#include "platform.h"
#include "program_file.h"
#include "record_lookup.h"
#include "record_stream.h"
#include "windows_command_line.h"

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
    ChooseConfigPath(argv, PlatformIsInternalLeadByte);
    step.path = argv[2];
    step.absolutePath = AbsolutePath(step.path);
    step.opens = OpenConfigFile(step.path, file);
    return step;
}

// The launcher's lookup on the open file: the record it takes, left in
// ConfigRecord as the launcher's own lookup leaves it.
std::optional<RecordStep> ExplainRecord(ConfigFile* file) {
    RecordStream stream;
    StartRecordStream(&stream, ReadFrom(file));
    const LookupRequest request = LauncherRequest();
    RawRecord record;
    while (StreamNextRecord(&stream, &record)) {
        if (!MatchesRequest(record, request)) continue;
        TakeFoundRecord(&record, &ConfigRecord);
        return RecordStep{FileRecordOf(record, true), request.section == record.section, request.key == record.key,
                          request.number == record.number};
    }
    TakeFoundRecord(nullptr, &ConfigRecord);
    return std::nullopt;
}

std::string WindowsCommandLine(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(argv.size());
    std::string line(FormatWindowsCommandLine(argc, argv.data(), nullptr), '\0');
    FormatWindowsCommandLine(argc, argv.data(), line.data());
    return line;
}

// The Windows launcher puts its own default path in argument 2, with "\".
std::vector<std::string> WindowsChildArguments(std::vector<std::string> arguments, const ConfigFileStep& configFile) {
    if (configFile.verdict != ConfigFileNameVerdict::kConfigFileName) arguments[2] = kWindowsDefaultConfigPath;
    return arguments;
}

VariantProgramStep ExplainVariantProgram(const ConfigFileStep& configFile, ConfigFile* file, int argc, char* argv[]) {
    VariantProgramStep step;
    step.record = ExplainRecord(file);
    NameChildProgram();
    step.value = ConfigRecord.value;
    step.dbSystemName = DbSystemName;
    step.programName = ChildProgramName;
    char path[kChildProgramFileSize];
    step.namesFileInCurrentDirectory = LocateChildProgramFile(ChildProgramName, path, sizeof path);
    step.path = step.namesFileInCurrentDirectory ? path : "";
    step.absolutePath = step.namesFileInCurrentDirectory ? AbsolutePath(path) : "";
    step.exists = step.namesFileInCurrentDirectory && PlatformPathExists(path);
    step.startable = step.exists && PlatformJudgeProgram(path).problem == ProgramProblem::kNone;
    step.arguments.assign(argv, argv + argc);
    step.windowsCommandLine = WindowsCommandLine(WindowsChildArguments(step.arguments, configFile));
    return step;
}

}  // namespace

LaunchExplanation ExplainLaunch(const std::vector<std::string>& launcherArguments) {
    LaunchExplanation explanation;
    explanation.arguments = {"VESTROPA"};
    explanation.arguments.insert(explanation.arguments.end(), launcherArguments.begin(), launcherArguments.end());
    std::vector<char*> argv;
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
        explanation.status = kStatusNotStarted;
        explanation.message = kConfigFileMissingMessage;
        return explanation;
    }
    explanation.variantProgram = ExplainVariantProgram(*explanation.configFile, &file, argc, argv.data());
    CloseConfigFile(&file);
    const bool starts = explanation.variantProgram->startable;
    explanation.status = starts ? 0 : kStatusNotStarted;
    explanation.message = starts ? "" : kChildNotStartedMessage;
    return explanation;
}
