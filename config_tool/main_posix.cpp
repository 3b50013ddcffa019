#include <csignal>
#include <iostream>

#include "secret_input.h"
#include "standard_streams.h"
#include "tool.h"

// The arguments are bytes as given; the output goes out as it is written.
int main(int argc, char* argv[]) {
    PlatformHoldClosedStandardStreams();
    PlatformKeepSecretsOutOfDumps();
    // A reader that has gone (`| head -n 1`) makes a write fail with EPIPE,
    // which the tool reports, instead of ending the process without a word.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = RunConfigTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : 1;
}
