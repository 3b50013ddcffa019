#pragma once

#include <functional>
#include <string>

// Works out the new bytes of a configuration file from its current ones.
// False, with the reason in `error`, refuses the edit; new bytes equal to
// the current ones leave the file untouched.
using ConfigEditPlanner = std::function<bool(const std::string& bytes, std::string* newBytes, std::string* error)>;

struct ConfigEditOptions {
    bool dryRun = false;  // plan only: nothing is written
    bool force = false;   // write a file that is read-only, too
};

// How an edit that succeeded reached the file.
enum class ConfigEditWay {
    kUnchanged,       // the planner gave the same bytes: nothing written
    kPlannedOnly,     // a dry run: nothing written
    kReplaced,        // a new file took the old one's place in one step
    kWrittenInPlace,  // the changed bytes were written into the file itself
};

// Reads the file at `path`, asks `plan` for its new bytes and puts them in
// place. True with the way in `way`; false with the reason in `error`, and
// then the file is as it was and nothing is left beside it.
bool EditConfigFile(const std::string& path, const ConfigEditPlanner& plan, const ConfigEditOptions& options,
                    ConfigEditWay* way, std::string* error);

// Replaces the file at `path` by `bytes` so that a crash or a full disk
// leaves either the old file whole or the new one: the bytes go to a new
// file beside it (same directory, so the same file system), reach the disk,
// and only then take the old file's place in one rename. False, with the
// reason in `error` and the old file as it was, on any failure.
bool ReplaceConfigFile(const std::string& path, const std::string& bytes, std::string* error);
