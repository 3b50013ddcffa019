// A stand-in for a database variant program: it tells which file it was
// started from, where, with which arguments, and which files it holds open
// (the launcher leaves the configuration file open for it).
//
// VESTROPA_VARIANT_WAIT_FOR=FILE  waits (up to a minute) until FILE exists first
// VESTROPA_VARIANT_REPORT=FILE    writes the report to FILE, atomically,
//                                 instead of standard output

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "variant_self.h"

namespace {

void WaitForFile(const char* path) {
    for (int i = 0; i < 6000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string Report(int argc, char* argv[]) {
    std::ostringstream out;
    out << "program: " << OwnProgramPath() << '\n';
    out << "working directory: " << std::filesystem::current_path().string() << '\n';
    out << "argument count: " << argc << '\n';
    for (int i = 0; i < argc; ++i) out << "argument " << i << ": [" << argv[i] << "]\n";
    for (const std::string& file : OpenFiles()) out << "holds open: " << file << '\n';
    return out.str();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const char* go = std::getenv("VESTROPA_VARIANT_WAIT_FOR")) WaitForFile(go);
    const std::string report = Report(argc, argv);
    const char* reportPath = std::getenv("VESTROPA_VARIANT_REPORT");
    if (reportPath == nullptr) {
        std::cout << report << std::flush;
        return 0;
    }
    const std::string partial = std::string(reportPath) + ".partial";
    std::ofstream(partial, std::ios::binary) << report;
    std::filesystem::rename(partial, reportPath);
    return 0;
}
