#include <iostream>

#include "tool.h"

// The arguments are bytes as given; the output goes out as it is written.
int main(int argc, char* argv[]) {
    const int status = RunConfigTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : 1;
}
