// A stand-in for a database variant program: it tells which file it was
// started from, where, with which arguments, and which files it holds open
// (the launcher leaves the configuration file open for it).
//
// VESTROPA_VARIANT_WAIT_FOR=FILE  waits (up to a minute) until FILE exists first
// VESTROPA_VARIANT_REPORT=FILE    writes the report to FILE, atomically,
//                                 instead of standard output
//
// The report is UTF-8 on Windows, where the program takes its arguments in
// UTF-16 (variant_self_win32.cpp), bytes as they are on POSIX.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "samples/variant/variant_self.h"

namespace {

void WaitForFile(const std::filesystem::path& path) {
    for (int i = 0; i < 6000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string Report(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    out << "program: " << OwnProgramPath() << '\n';
    out << "working directory: " << WorkingDirectory() << '\n';
    out << "argument count: " << arguments.size() << '\n';
    for (std::size_t i = 0; i < arguments.size(); ++i) out << "argument " << i << ": [" << arguments[i] << "]\n";
    const std::string input = StandardInputName();
    if (!input.empty()) out << "standard input: " << input << '\n';
    for (const HeldFile& file : HeldFiles()) {
        if (!file.path.empty()) out << "holds open: " << file.path << '\n';
        out << "holds open (device:file): " << file.identity << '\n';
    }
    return out.str();
}

}  // namespace

int RunVariant(const std::vector<std::string>& arguments) {
    std::string value;
    if (EnvironmentValue("VESTROPA_VARIANT_WAIT_FOR", &value)) WaitForFile(PathOfText(value));
    const std::string report = Report(arguments);
    if (!EnvironmentValue("VESTROPA_VARIANT_REPORT", &value)) {
        std::cout << report << std::flush;
        return 0;
    }
    const std::filesystem::path reportPath = PathOfText(value);
    std::filesystem::path partial = reportPath;
    partial += ".partial";
    std::ofstream(partial, std::ios::binary) << report;
    std::filesystem::rename(partial, reportPath);
    return 0;
}
