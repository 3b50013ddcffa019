#pragma once

#include <string>
#include <vector>

// What the sample variant program reports about its own start.
struct VariantReport {
    std::string program;
    std::string workingDirectory;
    std::vector<std::string> arguments;
    std::string standardInput;                    // its path, "closed"; empty where not told (Windows)
    std::vector<std::string> openFiles;           // those it can name
    std::vector<std::string> openFileIdentities;  // all, as FileIdentity gives them
};

VariantReport ParseVariantReport(const std::string& text);
