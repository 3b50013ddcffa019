#include "config_edit.h"

#include "file_diagnosis.h"
#include "file_messages.h"
#include "platform_files.h"

namespace {

constexpr char kUnchanged[] = "; the file is unchanged";

bool Fail(std::string* error, const std::string& reason) {
    *error = reason;
    return false;
}

// The one range where `before` and `after`, of the same length, differ.
struct ChangedRange {
    std::size_t offset;
    std::size_t length;
};

ChangedRange RangeChanged(const std::string& before, const std::string& after) {
    std::size_t first = 0;
    while (first < before.size() && before[first] == after[first]) ++first;
    std::size_t end = before.size();
    while (end > first && before[end - 1] == after[end - 1]) --end;
    return {first, end - first};
}

// An editor that does not lock may have changed the file, or put another
// in its place, since it was read. False, with the reason, when one did or
// when the file cannot be read again to tell.
bool StillAsRead(const std::string& path, const EditTarget& target, const std::string& bytes, std::string* error) {
    constexpr char kChanged[] = "changed while being edited; nothing written";
    if (!PlatformEditTargetStillNamed(path.c_str(), target)) return Fail(error, kChanged);
    std::string now;
    std::string reason;
    if (!PlatformReadEditTarget(target, &now, &reason)) return Fail(error, reason + kUnchanged);
    return now == bytes || Fail(error, kChanged);
}

// For a file that running programs hold open: the changed range written
// into the file itself, then the whole file read back.
bool WriteInPlace(const EditTarget& target, const std::string& bytes, const std::string& newBytes, std::string* error) {
    if (newBytes.size() != bytes.size()) {
        return Fail(error,
                    "is in use by running programs, which keep it from being replaced: a value of the same "
                    "length is written in place, one of another length needs those programs ended first" +
                        std::string(kUnchanged));
    }
    const ChangedRange range = RangeChanged(bytes, newBytes);
    std::string reason;
    const bool written =
        PlatformWriteInPlace(target, range.offset, newBytes.substr(range.offset, range.length), &reason);
    std::string readBack;
    std::string readError;
    const bool read = PlatformReadEditTarget(target, &readBack, &readError);
    if (written && read && readBack == newBytes) return true;
    const std::string outcome = read && readBack == bytes ? kUnchanged : "; check the file";
    if (!written) return Fail(error, "is in use by running programs, and writing in place failed: " + reason + outcome);
    return Fail(error, "is in use by running programs; the value written in place does not read back" + outcome);
}

bool ReplaceOrWriteInPlace(const std::string& path, const EditTarget& target, const std::string& bytes,
                           const std::string& newBytes, ConfigEditWay* way, std::string* error) {
    std::string replacement;
    std::string reason;
    if (!PlatformWriteReplacement(target, newBytes, &replacement, &reason)) return Fail(error, reason + kUnchanged);
    if (!StillAsRead(path, target, bytes, error)) {
        PlatformRemoveReplacement(replacement);
        return false;
    }
    switch (PlatformReplaceEditTarget(target, replacement, &reason)) {
        case ReplaceResult::kReplaced: *way = ConfigEditWay::kReplaced; return true;
        case ReplaceResult::kUnflushed: return Fail(error, "the new value is in place, but " + reason);
        case ReplaceResult::kFailed: return Fail(error, reason + kUnchanged);
        case ReplaceResult::kInUse: break;
    }
    if (!StillAsRead(path, target, bytes, error)) return false;
    if (!WriteInPlace(target, bytes, newBytes, error)) return false;
    *way = ConfigEditWay::kWrittenInPlace;
    return true;
}

bool Edit(const std::string& path, const EditTarget& target, const ConfigEditPlanner& plan,
          const ConfigEditOptions& options, ConfigEditWay* way, std::string* error) {
    std::string bytes;
    std::string reason;
    if (!PlatformReadEditTarget(target, &bytes, &reason)) return Fail(error, reason);
    std::string newBytes;
    if (!plan(bytes, &newBytes, error)) return false;
    if (newBytes == bytes) {
        *way = ConfigEditWay::kUnchanged;
        return true;
    }
    if (target.readOnly && !options.force) {
        return Fail(error, "is read-only; nothing written (--force writes it and keeps it read-only)");
    }
    if (options.dryRun) {
        *way = ConfigEditWay::kPlannedOnly;
        return true;
    }
    return ReplaceOrWriteInPlace(path, target, bytes, newBytes, way, error);
}

// Opens the file and, with `lock`, takes the editors' lock on it. An editor
// before may have put a new file in the place of the one locked: then the
// new one is opened and locked in turn.
bool OpenForEdit(const std::string& path, bool lock, EditTarget* target, std::string* reason) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (!PlatformOpenEditTarget(path.c_str(), target, reason)) return false;
        if (!lock) return true;
        if (!PlatformLockEditTarget(*target, reason)) {
            PlatformCloseEditTarget(target);
            return false;
        }
        if (PlatformEditTargetStillNamed(path.c_str(), *target)) return true;
        PlatformCloseEditTarget(target);
    }
    *reason = "is replaced again and again by another program; try again";
    return false;
}

}  // namespace

bool EditConfigFile(const std::string& path, const ConfigEditPlanner& plan, const ConfigEditOptions& options,
                    ConfigEditWay* way, std::string* error) {
    // A dry run writes nothing, so it does not wait for other editors.
    EditTarget target;
    std::string reason;
    if (!OpenForEdit(path, !options.dryRun, &target, &reason)) {
        // A file that cannot be opened at all is told of as by every
        // command, with its hints; other failures in the system's words.
        const bool unreadable = PlatformDiagnoseOpen(path.c_str()) != OpenProblem::kNone;
        return Fail(error, unreadable ? ReadFailureReason(path) : reason);
    }
    const bool done = Edit(path, target, plan, options, way, error);
    PlatformCloseEditTarget(&target);
    return done;
}
