#pragma once

#include <string>
#include <vector>

// What the sample variant program reports about its own start.
struct VariantReport {
    std::string program;
    std::string workingDirectory;
    std::vector<std::string> arguments;
    std::vector<std::string> openFiles;
};

VariantReport ParseVariantReport(const std::string& text);
