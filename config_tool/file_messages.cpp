/*
 * Puts a failed open or read into words. The platform diagnosis picks the kind of open failure,
 * and each kind gets its own sentence. For a missing file, the directory is listed for names that
 * differ from the wanted one in letter case only.
 */
#include "file_messages.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "file_diagnosis.h"
#include "letter_case.h"
#include "path_text.h"
#include "text_quoting.h"

namespace {

namespace fs = std::filesystem;

// Names beside `path` that differ from its file name in letter case only:
// the launcher's name test takes "KALVERION.INI" as well as
// "kalverion.ini", but a case-sensitive file system does not.
std::vector<std::string> NamesInOtherCase(const std::string& path) {
    const fs::path wanted = PathOf(path);
    const std::string name = TextOf(wanted.filename());
    fs::path directory = wanted.parent_path();
    // A bare file name has no parent, so the current directory is listed.
    if (directory.empty()) directory = ".";
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep this from throwing: a directory that cannot be listed, or an error
    // during the walk, ends the loop with the names gathered so far.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string other = TextOf(it->path().filename());
        // The exact name is skipped, so only names that differ in case are reported.
        if (other != name && EqualIgnoringCase(other, name)) names.push_back(other);
    }
    return names;
}

}  // namespace

std::string ReadFailureReason(const std::string& path) {
    switch (PlatformDiagnoseOpen(path.c_str())) {
        case OpenProblem::kMissing: {
            std::string reason = "cannot be opened: no such file";
            for (const std::string& other : NamesInOtherCase(path)) {
                reason += "; " + QuoteText(other) + " exists beside it (file names are case-sensitive here)";
            }
            return reason;
        }
        case OpenProblem::kNoPermission:
            return "cannot be opened: permission denied (this user may not read it or reach its directory)";
        case OpenProblem::kIsDirectory: return "cannot be opened: it is a directory, not a file";
        case OpenProblem::kInUse: return "cannot be opened: another program holds it open without sharing it";
        case OpenProblem::kOther: return "cannot be opened";
        // kNone means the path opens now, so the failure came from reading it; that falls through
        // to the read-error text.
        case OpenProblem::kNone: break;
    }
    return "cannot be read (a read error)";
}
