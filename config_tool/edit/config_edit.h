#pragma once

// Puts a planned change into a configuration file of a running
// installation: atomically for readers, durably, keeping what the file was,
// and without losing another editor's change.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The one range of a file an edit changes: the bytes [offset, offset +
// length) become `bytes`.
struct ByteSplice {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string bytes;
};

// Works out the change from the file's current bytes. False refuses the
// edit (the planner keeps its reasons); no splice leaves the file untouched.
// It may be asked more than once: the last answer is the one written.
using ConfigEditPlanner = std::function<bool(std::string_view bytes, std::optional<ByteSplice>* splice)>;

struct ConfigEditOptions {
    bool dryRun = false;  // plan only: nothing is written
    bool force = false;   // write a file that is read-only, too
};

// How an edit that succeeded reached the file.
enum class ConfigEditWay {
    kUnchanged,       // the planner changed nothing: nothing written
    kPlannedOnly,     // a dry run: nothing written
    kReplaced,        // a new file took the old one's place in one step
    kWrittenInPlace,  // the changed bytes were written into the file itself
};

// Why an edit failed. Unless the kind says otherwise, the file is as it was
// and nothing is left beside it.
enum class EditFailure {
    kNone,
    kRefused,             // the planner refused
    kUnreadable,          // the file cannot be opened for reading (the caller asks why)
    kNotOpened,           // the file cannot be opened, locked or read: `reason`
    kReadOnly,            // read-only, and not forced
    kChanged,             // another program changed or replaced it while it was edited
    kFailed,              // `reason`
    kUnflushed,           // the new bytes are in place, but may not be on the disk: `reason`
    kInUseOtherLength,    // running programs hold it, and the new bytes are of another length
    kInPlaceFailed,       // running programs hold it, and the write in place failed: `reason`
    kInPlaceNotReadBack,  // running programs hold it, and the bytes written in place do not read back
    kReplacedRepeatedly,  // another program puts a new file in its place again and again
};

struct ConfigEditResult {
    ConfigEditWay way = ConfigEditWay::kUnchanged;
    EditFailure failure = EditFailure::kNone;
    std::string reason;         // the system's reason, in words
    bool fileUnchanged = true;  // kInPlaceFailed, kInPlaceNotReadBack: the file reads as before
};

// Reads the file at `path` (a symbolic link: the file it names), asks
// `plan` for the change and puts it in place.
//
// The new bytes go to a new file beside the file (the same directory, so
// the same file system), reach the disk, and take the old file's place in
// one step, with its owner, group and mode (on Windows its attributes and
// security): a reader sees the old file whole or the new one whole. Editors
// take turns by an advisory lock on the file; an editor that does not lock
// and changes the file meanwhile makes this edit fail. Where running
// programs keep the file from being replaced (Windows), a change of the
// same length is written in place. The file is held in memory once.
ConfigEditResult EditConfigFile(const std::string& path, const ConfigEditPlanner& plan,
                                const ConfigEditOptions& options);
