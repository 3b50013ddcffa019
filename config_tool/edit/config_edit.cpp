#include "config_edit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <thread>

#include "file_diagnosis.h"
#include "platform_files.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waiting for a lock another holds: the system tells nothing when it is
// given back (a lock is tried, not waited for, so that the wait has a
// bound), so it is tried again after pauses that grow from a few
// milliseconds, where another set is done, to a tenth of a second.
class LockWait {
public:
    LockWait(EditLock lock, const ConfigEditOptions& options)
        : options_(options), deadline_(Clock::now() + options.wait) {
        wait_.lock = lock;
        wait_.limit = options.wait;
    }

    // After a try found the lock held by `holder`: false when the time is
    // up, else true after the pause, the notice given on the first.
    bool Pause(const LockHolder& holder) {
        wait_.holderProcess = holder.process;
        wait_.holderProgram = holder.program;
        const Clock::time_point now = Clock::now();
        if (now >= deadline_) return false;
        if (!told_ && options_.onWait) options_.onWait(wait_);
        told_ = true;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause_, deadline_ - now));
        pause_ = std::min(pause_ * 2, std::chrono::milliseconds(100));
        return true;
    }

    const EditWait& wait() const { return wait_; }

private:
    const ConfigEditOptions& options_;
    Clock::time_point deadline_;
    EditWait wait_;
    bool told_ = false;
    std::chrono::milliseconds pause_{4};
};

ConfigEditResult Failure(EditFailure failure, std::string reason = "") {
    ConfigEditResult result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

ConfigEditResult Done(ConfigEditWay way) {
    ConfigEditResult result;
    result.way = way;
    return result;
}

// How a dry run ends: as the real edit would, writing nothing.
ConfigEditResult WouldBe(ConfigEditWay way) {
    ConfigEditResult result = Done(ConfigEditWay::kPlannedOnly);
    result.wouldBe = way;
    return result;
}

bool ReadWhole(const EditTarget& target, std::string* bytes, std::string* reason) {
    bytes->clear();
    char buffer[65536];
    for (;;) {
        const long count = PlatformReadEditTargetAt(target, bytes->size(), buffer, sizeof buffer, reason);
        if (count < 0) return false;
        if (count == 0) return true;
        bytes->append(buffer, static_cast<std::size_t>(count));
    }
}

// The file's bytes, compared with `pieces` one after the other, chunk by
// chunk. False with the reason when it cannot be read; `same` tells.
bool FileHolds(const EditTarget& target, std::span<const std::string_view> pieces, bool* same, std::string* reason) {
    char buffer[65536];
    std::uint64_t offset = 0;
    std::size_t piece = 0;
    std::size_t at = 0;
    *same = true;
    for (;;) {
        const long count = PlatformReadEditTargetAt(target, offset, buffer, sizeof buffer, reason);
        if (count < 0) return false;
        if (count == 0) break;
        offset += static_cast<std::uint64_t>(count);
        for (std::size_t i = 0; i < static_cast<std::size_t>(count) && *same;) {
            while (piece < pieces.size() && at == pieces[piece].size()) {
                ++piece;
                at = 0;
            }
            if (piece == pieces.size()) {
                *same = false;
                break;
            }
            const std::size_t length = std::min(static_cast<std::size_t>(count) - i, pieces[piece].size() - at);
            *same = std::memcmp(buffer + i, pieces[piece].data() + at, length) == 0;
            i += length;
            at += length;
        }
        if (!*same) return true;
    }
    while (piece < pieces.size() && at == pieces[piece].size()) {
        ++piece;
        at = 0;
    }
    *same = piece == pieces.size();
    return true;
}

std::array<std::string_view, 3> NewPieces(std::string_view bytes, const ByteSplice& splice) {
    // The bytes are in memory: their offsets fit a size_t.
    const auto offset = static_cast<std::size_t>(splice.offset);
    return {bytes.substr(0, offset), splice.bytes, bytes.substr(offset + static_cast<std::size_t>(splice.length))};
}

// An editor that does not lock may have changed the file, or put another
// in its place, since it was read. A failure when one did, or when the file
// cannot be read again to tell.
ConfigEditResult StillAsRead(const std::string& path, const EditTarget& target, std::string_view bytes) {
    if (!PlatformEditTargetStillNamed(path.c_str(), target)) return Failure(EditFailure::kChanged);
    bool same = false;
    std::string reason;
    const std::string_view whole[] = {bytes};
    if (!FileHolds(target, whole, &same, &reason)) return Failure(EditFailure::kFailed, reason);
    return same ? ConfigEditResult{} : Failure(EditFailure::kChanged);
}

// For a file that running programs hold open: the changed range written
// into the file itself, then the whole file read back. A byte-range lock
// another holds on it is waited for.
ConfigEditResult WriteInPlace(const EditTarget& target, std::string_view bytes, const ByteSplice& splice,
                              const ConfigEditOptions& options) {
    if (splice.bytes.size() != splice.length) return Failure(EditFailure::kInUseOtherLength);
    std::string reason;
    LockWait wait(EditLock::kValueRange, options);
    InPlaceResult written;
    while ((written = PlatformWriteInPlace(target, splice.offset, splice.bytes, options.dryRun, &reason)) ==
           InPlaceResult::kRangeLocked) {
        if (!wait.Pause({})) {
            ConfigEditResult result = Failure(EditFailure::kValueRangeLocked);
            result.wait = wait.wait();
            return result;
        }
    }
    if (options.dryRun) {
        if (written == InPlaceResult::kWritten) return WouldBe(ConfigEditWay::kWrittenInPlace);
        return Failure(EditFailure::kInPlaceFailed, reason);
    }
    const auto expected = NewPieces(bytes, splice);
    const std::string_view before[] = {bytes};
    bool asWritten = false;
    bool asBefore = false;
    std::string readError;
    const bool read = FileHolds(target, expected, &asWritten, &readError) &&
                      (asWritten || FileHolds(target, before, &asBefore, &readError));
    const bool done = written == InPlaceResult::kWritten;
    if (done && read && asWritten) return Done(ConfigEditWay::kWrittenInPlace);
    ConfigEditResult result = Failure(done ? EditFailure::kInPlaceNotReadBack : EditFailure::kInPlaceFailed, reason);
    result.fileUnchanged = read && asBefore;
    return result;
}

ConfigEditResult WriteInPlaceIfUnchanged(const std::string& path, const EditTarget& target, std::string_view bytes,
                                         const ByteSplice& splice, const ConfigEditOptions& options) {
    ConfigEditResult still = StillAsRead(path, target, bytes);
    if (still.failure != EditFailure::kNone) return still;
    return WriteInPlace(target, bytes, splice, options);
}

ConfigEditResult Replace(const std::string& path, const EditTarget& target, std::string_view bytes,
                         const ByteSplice& splice, const ConfigEditOptions& options) {
    std::string replacement;
    std::string reason;
    const auto pieces = NewPieces(bytes, splice);
    if (!PlatformWriteReplacement(target, pieces, &replacement, &reason)) return Failure(EditFailure::kFailed, reason);
    ConfigEditResult result = StillAsRead(path, target, bytes);
    if (result.failure != EditFailure::kNone || options.dryRun) {
        PlatformRemoveReplacement(replacement);
        if (result.failure != EditFailure::kNone) return result;
        result = WouldBe(ConfigEditWay::kReplaced);
    } else {
        switch (PlatformReplaceEditTarget(target, replacement, &reason)) {
            case ReplaceResult::kReplaced: result = Done(ConfigEditWay::kReplaced); break;
            case ReplaceResult::kUnflushed: return Failure(EditFailure::kUnflushed, reason);
            case ReplaceResult::kFailed: return Failure(EditFailure::kFailed, reason);
            case ReplaceResult::kLeftBeside:
                result = Failure(EditFailure::kLeftBeside, reason);
                result.fileUnchanged = false;
                result.leftBeside = replacement;
                return result;
            case ReplaceResult::kInUse: return WriteInPlaceIfUnchanged(path, target, bytes, splice, options);
        }
    }
    result.otherLinks = target.links > 1 ? target.links - 1 : 0;
    return result;
}

ConfigEditResult Edit(const std::string& path, const EditTarget& target, const ConfigEditPlanner& plan,
                      const ConfigEditOptions& options) {
    std::string bytes;
    std::string reason;
    if (!ReadWhole(target, &bytes, &reason)) return Failure(EditFailure::kNotOpened, reason);
    std::optional<ByteSplice> splice;
    if (!plan(bytes, &splice)) return Failure(EditFailure::kRefused);
    if (!splice) return Done(ConfigEditWay::kUnchanged);
    if (!target.permitted) {
        return Failure(target.readOnly ? EditFailure::kReadOnlyNotPermitted : EditFailure::kNotPermitted);
    }
    if (target.readOnly && !options.force) return Failure(EditFailure::kReadOnly);
    switch (PlatformCheckReplaceable(target, &reason)) {
        case ReplaceCheck::kReplaceable: break;
        case ReplaceCheck::kFailed: return Failure(EditFailure::kFailed, reason);
        // A write in place changes the file under every name it has.
        case ReplaceCheck::kInUse: return WriteInPlaceIfUnchanged(path, target, bytes, *splice, options);
    }
    if (target.links > 1 && !options.breakHardLinks) {
        ConfigEditResult result = Failure(EditFailure::kHardLinks);
        result.otherLinks = target.links - 1;
        return result;
    }
    return Replace(path, target, bytes, *splice, options);
}

// Opens the file and takes the editors' lock on it, waiting for another
// editor within the options' bound. An editor before may have put a new
// file in the place of the one locked: then the new one is opened and
// locked in turn. Between tries the file is closed, so that each try opens
// what the name leads to then.
ConfigEditResult OpenForEdit(const std::string& path, const ConfigEditOptions& options, EditTarget* target) {
    std::string reason;
    LockWait wait(EditLock::kEditors, options);
    for (int replaced = 0; replaced < 1000;) {
        if (!PlatformOpenEditTarget(path.c_str(), target, &reason)) {
            // A file that cannot be opened at all is told of as by every
            // command; other failures in the system's words.
            const bool unreadable = PlatformDiagnoseOpen(path.c_str()).problem != OpenProblem::kNone;
            return Failure(unreadable ? EditFailure::kUnreadable : EditFailure::kNotOpened, reason);
        }
        switch (PlatformTryLockEditTarget(*target, &reason)) {
            case LockAttempt::kLocked:
                if (PlatformEditTargetStillNamed(path.c_str(), *target)) return {};
                ++replaced;
                PlatformCloseEditTarget(target);
                break;
            case LockAttempt::kFailed: PlatformCloseEditTarget(target); return Failure(EditFailure::kNotOpened, reason);
            case LockAttempt::kHeld: {
                const LockHolder holder = PlatformEditLockHolder(*target);
                PlatformCloseEditTarget(target);
                if (!wait.Pause(holder)) {
                    ConfigEditResult result = Failure(EditFailure::kLockHeld);
                    result.wait = wait.wait();
                    return result;
                }
                break;
            }
        }
    }
    return Failure(EditFailure::kReplacedRepeatedly);
}

}  // namespace

ConfigEditResult EditConfigFile(const std::string& path, const ConfigEditPlanner& plan,
                                const ConfigEditOptions& options) {
    EditTarget target;
    ConfigEditResult opened = OpenForEdit(path, options, &target);
    if (opened.failure != EditFailure::kNone) return opened;
    ConfigEditResult result = Edit(path, target, plan, options);
    PlatformCloseEditTarget(&target);
    return result;
}
