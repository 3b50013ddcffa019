#include <csignal>
#include <iostream>

#include "config_tool/commands/tool.h"
#include "platform/console/secret_input.h"
#include "platform/console/standard_streams.h"
#include "platform/files/platform_files.h"

// The arguments are bytes as given; the output goes out as it is written.
int main(int argc, char* argv[]) {
    PlatformHoldClosedStandardStreams();
    PlatformKeepSecretsOutOfDumps();
    // A reader that has gone (`| head -n 1`) makes a write fail with EPIPE
    // instead of ending the process: a reading command ends quietly, and
    // set still says whether the value was set.
    std::signal(SIGPIPE, SIG_IGN);
    // An interrupt while the file changes waits for the report of what the
    // file holds; then it ends the tool as it would have.
    PlatformHoldInterruptsAfterChanges();
    // The tool has flushed its output and told of a failure.
    const int status = RunConfigTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    std::cout.flush();
    std::cerr.flush();
    PlatformReleaseHeldInterrupts();
    return status;
}
