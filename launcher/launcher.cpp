#include "launcher/launcher.h"

#include "launcher/child_program.h"
#include "platform/launcher/platform.h"

namespace {

[[noreturn]] void FailWith(const char* message, int status) {
    PlatformWriteStdout(message);
    PlatformExit(status);
}

void CheckArgumentCount(int argc) {
    if (!HasEnoughArguments(argc)) {
        PlatformWriteStdout(kWrongArgumentCountMessage);
        FailWith("\n", kStatusWrongArgumentCount);
    }
}

// The open proves the file exists and is readable. Its descriptor is never
// closed: it stays open, inheritable, for the variant program.
void ProveConfigFileOpens(const char* configPath) {
    if (PlatformOpenShared(configPath) < 0) FailWith(kConfigFileMissingMessage, kStatusNotStarted);
}

}  // namespace

bool HasEnoughArguments(int argc) { return argc > kLeastArguments; }

void ChooseConfigPath(char* argv[], LeadBytePredicate isLeadByte) {
    // The child only reads its arguments, so the constant path can stand in
    // the vector.
    if (!IsConfigFileName(argv[2], isLeadByte)) argv[2] = const_cast<char*>(kPlatformDefaultConfigPath);
}

void RunLauncher(int argc, char* argv[], LeadBytePredicate isLeadByte) {
    PlatformOpenClosedStandardStreams();
    CheckArgumentCount(argc);
    ChooseConfigPath(argv, isLeadByte);
    ProveConfigFileOpens(argv[2]);
    SelectChildProgram(argv[2]);
    StartChildProgram(ChildProgramName, argc, argv);
    FailWith(kChildNotStartedMessage, kStatusNotStarted);
}
