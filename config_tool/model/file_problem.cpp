/*
 * Works out why a configuration file could not be opened or read. It asks the platform for the
 * reason and, when the file is missing, lists names beside it that differ only in letter case.
 * WhyNotOpened reports a special file that OpenConfigFile already refused from the ConfigFile
 * itself, and asks the platform only otherwise.
 */
#include "config_tool/model/file_problem.h"

#include <filesystem>
#include <system_error>

#include "config_tool/model/path_text.h"
#include "platform/text/letter_case.h"

namespace fs = std::filesystem;

std::vector<std::string> NamesInOtherCase(const std::string& path) {
    const fs::path wanted = PathOf(path);
    const std::string name = TextOf(wanted.filename());
    fs::path directory = wanted.parent_path();
    // A bare file name has an empty parent path, so the current directory is scanned instead.
    if (directory.empty()) directory = ".";
    std::vector<std::string> names;
    std::error_code error;
    // An error while opening or advancing the iterator ends the scan without a report, so an
    // unreadable directory just yields no names.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string other = TextOf(it->path().filename());
        if (other != name && EqualIgnoringCase(other, name)) names.push_back(other);
    }
    return names;
}

FileProblem DiagnoseFile(const std::string& path) {
    const OpenDiagnosis diagnosis = PlatformDiagnoseOpen(path.c_str());
    FileProblem problem{diagnosis.problem, diagnosis.special, diagnosis.systemMessage, {}};
    if (problem.open == OpenProblem::kMissing) problem.namesInOtherCase = NamesInOtherCase(path);
    return problem;
}

FileProblem WhyNotOpened(const std::string& path, const ConfigFile& file) {
    if (file.refused != SpecialFile::kNone) return {OpenProblem::kNotRegularFile, file.refused, "", {}};
    return DiagnoseFile(path);
}
