#pragma once

// vestropa-config's commands run in-process on small files, and what their
// tests share.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "config/hex_value.h"
#include "config_tool/commands/tool.h"
#include "config_tool/output/shell_quoting.h"
#include "platform/console/platform_conventions.h"
#include "tests/support/json_outputs.h"
#include "tests/support/temp_tree.h"

namespace tool_test {

using namespace std::string_literals;
namespace fs = std::filesystem;

struct ToolResult {
    int status;
    std::string out;
    std::string err;
};

// Every JSON output is kept for the check against the schema.
inline ToolResult RunTool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunConfigTool(arguments, out, err);
    if (const std::string command = JsonCommandOf(arguments); !command.empty()) KeepJsonOutput(command, out.str());
    return {status, out.str(), err.str()};
}

// A product's file with CR LF line ends: the database system is the third record.
inline std::string SampleFile(const std::string& dbSystem) {
    return ";GENERAL;\r\n1;LANGUAGE;" + EncipherHexValue("DE") + "\r\n;GENERAL;\r\n2;INSTALL_DIR;" +
           EncipherHexValue("C:\\VESTROPA") + "\r\n;DATABASE;\r\n3;DB_SYSTEM;" + EncipherHexValue(dbSystem) +
           "\r\n;DATABASE;\r\n4;DB_NAME;" + EncipherHexValue("KALV") + "\r\n";
}

inline std::vector<std::string> FilesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
}

// An expected output written with POSIX quotes ('MSSQL'), in the system's
// quoting.
inline std::string Shell(const std::string& posix) {
    const auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_.:\\-", c); };
    std::string out;
    for (std::size_t at = 0; at < posix.size();) {
        std::size_t end = at + 1;
        while (posix[at] == '\'' && end < posix.size() && plain(posix[end])) ++end;
        if (posix[at] == '\'' && end < posix.size() && posix[end] == '\'') {
            out += QuoteText(posix.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            out += posix[at++];
        }
    }
    return out;
}

// The file's bytes and the names beside it, to tell that nothing was written.
struct FileState {
    std::string bytes;
    std::vector<std::string> names;
    bool operator==(const FileState&) const = default;
};

inline FileState StateOf(const fs::path& file) { return {ReadFileBytes(file), FilesIn(file.parent_path())}; }

}  // namespace tool_test
