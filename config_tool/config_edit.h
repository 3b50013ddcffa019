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

// Reads the file at `path` (a symbolic link: the file it names), asks
// `plan` for its new bytes and puts them in place. True with the way in
// `way`; false with the reason in `error`, and then the file is as it was
// and nothing is left beside it (the one exception says so: a replace that
// could not be flushed to the disk).
//
// The new bytes go to a new file beside the file (the same directory, so
// the same file system), reach the disk, and take the old file's place in
// one step, with its owner, group and mode (on Windows its attributes and
// security): a reader sees the old file whole or the new one whole. Editors
// take turns by an advisory lock on the file; an editor that does not lock
// and changes the file meanwhile makes this edit refuse. Where running
// programs keep the file from being replaced (Windows), new bytes that
// differ from the old in one range of the same length are written in place.
bool EditConfigFile(const std::string& path, const ConfigEditPlanner& plan, const ConfigEditOptions& options,
                    ConfigEditWay* way, std::string* error);
