/*
 * Replays the launcher's start-up for the given arguments, recording each decision instead of
 * acting on it. ExplainLaunch builds an argv in the launcher's layout and stops where the launcher
 * would stop: too few arguments, a config file that does not open, or a variant program that
 * cannot start. The order of the steps matters. ChooseConfigPath works on argv, and step.path is
 * then read from argv[2]. ExplainVariantProgram reads the globals that SelectChildProgram sets.
 */
#include "launch_explanation.h"

#include <cstring>

#include "child_program.h"
#include "config_file.h"
#include "launcher.h"
#include "path_text.h"
#include "platform.h"
#include "program_file.h"
#include "record_trace.h"
#include "windows_child_command_line.h"
#include "windows_command_line.h"

namespace {

ConfigFileStep ExplainConfigFile(const std::string& argument, char* argv[]) {
    ConfigFileStep step;
    step.argument = argument;
    ConfigPathPieces pieces;
    // The stem, extension and verdict come from the argument as given, before ChooseConfigPath
    // runs on argv.
    SplitConfigPath(argument.c_str(), &pieces, PlatformIsInternalLeadByte);
    step.stem = pieces.stem;
    step.extension = pieces.extension;
    step.verdict = JudgeConfigFileName(argument.c_str(), PlatformIsInternalLeadByte);
    ChooseConfigPath(argv, PlatformIsInternalLeadByte);
    // This is read after ChooseConfigPath, so it is whatever path that call leaves in argv[2].
    step.path = argv[2];
    step.absolutePath = AbsolutePath(step.path);
    // The file is opened only to learn whether it opens, and is closed at once.
    const int file = PlatformOpenShared(step.path.c_str());
    step.opens = file >= 0;
    if (step.opens) PlatformClose(file);
    return step;
}

// Empty when the file cannot be loaded or no record matches the launcher's request. Otherwise the
// three flags say which of the section, key and number of the request the found record shares.
std::optional<RecordStep> ExplainRecord(const std::string& configPath) {
    std::string bytes;
    if (!LoadConfigFile(configPath, &bytes)) return std::nullopt;
    RecordTrace trace;
    StartRecordTrace(&trace, bytes);
    const RecordRequest request = LauncherRequest();
    RawRecord record;
    if (!TraceMatchingRecord(&trace, request, &record)) return std::nullopt;
    return RecordStep{SummarizeRecord(record), request.section == record.section, request.key == record.key,
                      request.number == record.number};
}

// The Windows launcher puts its own default path in argument 2, with "\".
std::vector<std::string> WindowsChildArguments(std::vector<std::string> arguments, const ConfigFileStep& configFile) {
    // `arguments` is a copy, so step.childArguments keeps the user's argument 2.
    if (configFile.verdict != ConfigFileNameVerdict::kConfigFileName) arguments[2] = kWindowsDefaultConfigPath;
    return arguments;
}

VariantProgramStep ExplainVariantProgram(const ConfigFileStep& configFile, int argc, char* argv[]) {
    const std::string& configPath = configFile.path;
    VariantProgramStep step;
    step.record = ExplainRecord(configPath);
    // This must come before the next lines: it fills ConfigRecord, DbSystemName and
    // ChildProgramName, which they read.
    SelectChildProgram(configPath.c_str());
    step.value = ConfigRecord.value;
    step.dbSystemName = DbSystemName;
    step.programName = ChildProgramName;
    char path[kChildProgramFileSize];
    step.namesFileInCurrentDirectory = LocateChildProgramFile(ChildProgramName, path, sizeof path);
    step.path = step.namesFileInCurrentDirectory ? path : "";
    step.absolutePath = step.namesFileInCurrentDirectory ? AbsolutePath(path) : "";
    // When no file name is found, `path` is never read: exists and startable both stay false
    // through the short-circuit.
    step.exists = step.namesFileInCurrentDirectory && PlatformPathExists(path);
    step.startable = step.exists && PlatformCanStartProgram(path);
    step.childArguments.assign(argv, argv + argc);
    step.windowsCommandLine = WindowsChildCommandLine(WindowsChildArguments(step.childArguments, configFile));
    return step;
}

}  // namespace

LaunchExplanation ExplainLaunch(const std::vector<std::string>& launcherArguments) {
    LaunchExplanation explanation;
    // argv[0] is the program name, so the user's arguments sit at 1 and up, where the launcher
    // counts them.
    explanation.arguments = {"VESTROPA"};
    explanation.arguments.insert(explanation.arguments.end(), launcherArguments.begin(), launcherArguments.end());
    std::vector<char*> argv;
    // The argv entries point into the strings of explanation.arguments, so that vector must not
    // change from here on. The trailing null ends the list as a C argv does.
    for (std::string& argument : explanation.arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(explanation.arguments.size());

    explanation.enoughArguments = HasEnoughArguments(argc);
    if (!explanation.enoughArguments) {
        explanation.status = kStatusWrongArgumentCount;
        explanation.message = std::string(kWrongArgumentCountMessage) + "\n";
        return explanation;
    }
    explanation.configFile = ExplainConfigFile(explanation.arguments[2], argv.data());
    if (!explanation.configFile->opens) {
        explanation.status = kStatusNotStarted;
        explanation.message = kConfigFileMissingMessage;
        return explanation;
    }
    explanation.variantProgram = ExplainVariantProgram(*explanation.configFile, argc, argv.data());
    const bool starts = explanation.variantProgram->startable;
    // The status is 0 only when the variant program could be started.
    explanation.status = starts ? 0 : kStatusNotStarted;
    explanation.message = starts ? "" : kChildNotStartedMessage;
    return explanation;
}
