#pragma once

// Why a file cannot be opened or read, as the output words it.

#include <string>
#include <vector>

#include "config_tool/model/byte_sources.h"
#include "platform/files/file_diagnosis.h"

struct FileProblem {
    OpenProblem open;                          // kNone: it opens, but reading it failed
    SpecialFile special = SpecialFile::kNone;  // kNotRegularFile: what it is instead
    std::string systemMessage;                 // kOther: the system's reason
    // kMissing: names beside it that differ from its file name in letter
    // case only (the launcher's name test takes "KALVERION.INI" as well as
    // "kalverion.ini", but a case-sensitive file system does not).
    std::vector<std::string> namesInOtherCase;
};

// Asked after an open or a read of `path` failed.
FileProblem DiagnoseFile(const std::string& path);

// Why OpenConfigFile did not open `path` into `file`.
FileProblem WhyNotOpened(const std::string& path, const ConfigFile& file);

// The names in the directory of `path` that differ from its file name in
// letter case only.
std::vector<std::string> NamesInOtherCase(const std::string& path);
