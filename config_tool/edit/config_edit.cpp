#include "config_tool/edit/config_edit.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "config_tool/edit/sha256.h"
#include "platform/files/file_diagnosis.h"
#include "platform/files/platform_files.h"

namespace {

using Clock = std::chrono::steady_clock;

// How much of the file is read at once.
constexpr std::size_t kReadBufferSize = 65536;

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
        // Told as soon as the edit is to wait at all: looking at the
        // holders may take longer than a short wait.
        if (options_.wait.count() > 0 && !told_ && options_.onWait) options_.onWait(wait_);
        told_ = true;
        const Clock::time_point now = Clock::now();
        if (now >= deadline_) return false;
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

ConfigEditResult Failure(EditFailure failure, SystemFailure why = {}) {
    ConfigEditResult result;
    result.failure = failure;
    result.system = std::move(why);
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

bool Failed(const ConfigEditResult& result) { return result.failure != EditFailure::kNone; }

// Up to `size` bytes of the target from `offset`, fewer only at the end:
// the count read, or -1 with the failure.
long ReadFully(const EditTarget& target, std::uint64_t offset, char* buffer, std::size_t size, SystemFailure* failure) {
    std::size_t done = 0;
    while (done < size) {
        const long count = PlatformReadEditTargetAt(target, offset + done, buffer + done, size - done, failure);
        if (count < 0) return -1;
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<long>(done);
}

// Whether the target holds `bytes` at `offset`. False with the failure when
// it cannot be read.
bool Holds(const EditTarget& target, std::uint64_t offset, std::string_view bytes, bool* same, SystemFailure* failure) {
    std::vector<char> buffer(std::min(bytes.size(), kReadBufferSize));
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t want = std::min(buffer.size(), bytes.size() - done);
        const long count = ReadFully(target, offset + done, buffer.data(), want, failure);
        if (count < 0) return false;
        if (static_cast<std::size_t>(count) != want || std::memcmp(buffer.data(), bytes.data() + done, want) != 0) {
            *same = false;
            return true;
        }
        done += want;
    }
    *same = true;
    return true;
}

// The digest of the target's bytes as they are now, read a buffer at a
// time.
bool DigestOf(const EditTarget& target, Sha256::Digest* digest, SystemFailure* failure) {
    Sha256 sha;
    std::vector<char> buffer(kReadBufferSize);
    for (std::uint64_t offset = 0;;) {
        const long count = PlatformReadEditTargetAt(target, offset, buffer.data(), buffer.size(), failure);
        if (count < 0) return false;
        if (count == 0) break;
        sha.Add(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
        offset += static_cast<std::uint64_t>(count);
    }
    *digest = sha.Finish();
    return true;
}

// The planner's view of the file: its bytes through the open handle, with
// the first read error kept (the planner only sees the end of the bytes).
class PlannerView {
public:
    explicit PlannerView(const EditTarget& target)
        : reader_([this, &target](std::uint64_t offset, char* buffer, std::size_t size) {
              SystemFailure failure;
              const long count = PlatformReadEditTargetAt(target, offset, buffer, size, &failure);
              if (count < 0 && !failed_) {
                  failed_ = true;
                  failure_ = failure;
              }
              return count;
          }) {}
    PlannerView(const PlannerView&) = delete;
    PlannerView& operator=(const PlannerView&) = delete;

    const ConfigFileReader& reader() const { return reader_; }
    bool failed() const { return failed_; }
    const SystemFailure& failure() const { return failure_; }

private:
    ConfigFileReader reader_;
    bool failed_ = false;
    SystemFailure failure_;
};

// The replacement's bytes, handed out a buffer at a time: the target's before
// the range, the splice's, and the target's after it. Every byte of the
// target it reads, those of the range too, goes into a digest, which tells
// whether the copy was made of the file that was planned on.
class SplicedCopy {
public:
    SplicedCopy(const EditTarget& target, const ByteSplice& splice) : target_(target), splice_(splice) {}

    long Read(char* buffer, std::size_t size, SystemFailure* failure) {
        // The range's bytes are only taken into the digest, once the bytes
        // before it are copied.
        while (fileAt_ >= splice_.offset && fileAt_ < rangeEnd()) {
            const long count = ReadTarget(
                buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, rangeEnd() - fileAt_)), failure);
            if (count < 0) return -1;
            if (count == 0) break;
        }
        const SplicedPiece piece = SplicedPieceAt(splice_, copiedAt_, size);
        long count;
        if (piece.fromFile) {
            // The target is read in order: a file that ended within the
            // range reads on from where it ended.
            count = ReadTarget(buffer, piece.length, failure);
        } else {
            std::memcpy(buffer, splice_.bytes.data() + piece.from, piece.length);
            count = static_cast<long>(piece.length);
        }
        if (count > 0) copiedAt_ += static_cast<std::uint64_t>(count);
        return count;
    }

    Sha256::Digest Finish() { return copied_.Finish(); }

    // The target's size, once everything is read.
    std::uint64_t targetSize() const { return fileAt_; }

private:
    std::uint64_t rangeEnd() const { return splice_.offset + splice_.replaced.size(); }

    long ReadTarget(char* buffer, std::size_t size, SystemFailure* failure) {
        const long count = PlatformReadEditTargetAt(target_, fileAt_, buffer, size, failure);
        if (count <= 0) return count;
        copied_.Add(std::string_view(buffer, static_cast<std::size_t>(count)));
        fileAt_ += static_cast<std::uint64_t>(count);
        return count;
    }

    const EditTarget& target_;
    const ByteSplice& splice_;
    std::uint64_t fileAt_ = 0;    // the next byte of the target
    std::uint64_t copiedAt_ = 0;  // the next byte of the copy
    Sha256 copied_;
};

// An editor that does not lock may have changed the file, or put another
// in its place, since it was planned: the name must still lead to the open
// file, and the file must hold the bytes planned on (`planned`), as it did
// when they were copied (`copied`). A failure when it does not, or when
// the file cannot be read again to tell.
ConfigEditResult StillAsPlanned(const EditTarget& target, const Sha256::Digest& planned, const Sha256::Digest& copied) {
    if (!PlatformEditTargetStillNamed(target) || copied != planned) {
        return Failure(EditFailure::kChanged);
    }
    Sha256::Digest now;
    SystemFailure failure;
    if (!DigestOf(target, &now, &failure)) return Failure(EditFailure::kFailed, failure);
    return now == planned ? ConfigEditResult{} : Failure(EditFailure::kChanged);
}

// For a file that running programs hold open: the changed range written
// into the file itself, then read back. A byte-range lock another holds on
// it is waited for.
ConfigEditResult WriteInPlace(const EditTarget& target, const ByteSplice& splice, const ConfigEditOptions& options) {
    if (splice.bytes.size() != splice.replaced.size()) return Failure(EditFailure::kInUseOtherLength);
    SystemFailure failure;
    LockWait wait(EditLock::kValueRange, options);
    InPlaceResult written;
    while ((written = PlatformWriteInPlace(target, splice.offset, splice.bytes, options.dryRun, &failure)) ==
           InPlaceResult::kRangeLocked) {
        if (!wait.Pause({})) {
            ConfigEditResult result = Failure(EditFailure::kValueRangeLocked);
            result.wait = wait.wait();
            return result;
        }
    }
    if (options.dryRun) {
        if (written == InPlaceResult::kWritten) return WouldBe(ConfigEditWay::kWrittenInPlace);
        return Failure(EditFailure::kInPlaceFailed, failure);
    }
    bool asWritten = false;
    bool asBefore = false;
    SystemFailure readError;
    const bool read = Holds(target, splice.offset, splice.bytes, &asWritten, &readError) &&
                      (asWritten || Holds(target, splice.offset, splice.replaced, &asBefore, &readError));
    const bool done = written == InPlaceResult::kWritten;
    if (done && read && asWritten) return Done(ConfigEditWay::kWrittenInPlace);
    ConfigEditResult result = Failure(done ? EditFailure::kInPlaceNotReadBack : EditFailure::kInPlaceFailed, failure);
    result.fileUnchanged = read && asBefore;
    result.fileChanged = read && asWritten;
    return result;
}

ConfigEditResult WriteInPlaceIfUnchanged(const EditTarget& target, const Sha256::Digest& planned,
                                         const ByteSplice& splice, const ConfigEditOptions& options) {
    ConfigEditResult still = StillAsPlanned(target, planned, planned);
    if (Failed(still)) return still;
    ConfigEditResult result = WriteInPlace(target, splice, options);
    result.inPlace = InPlaceCause::kInUse;
    return result;
}

// The digest of the file as the splice makes it, read through the target:
// false when the bytes read are not those planned on (`planned`), or with
// the failure when they cannot be read.
bool DigestAfter(const EditTarget& target, const Sha256::Digest& planned, const ByteSplice& splice,
                 Sha256::Digest* digest, bool* same, std::uint64_t* size, SystemFailure* failure) {
    SplicedCopy copy(target, splice);
    Sha256 sha;
    std::vector<char> buffer(kReadBufferSize);
    for (;;) {
        const long count = copy.Read(buffer.data(), buffer.size(), failure);
        if (count < 0) return false;
        if (count == 0) break;
        sha.Add(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    }
    *digest = sha.Finish();
    *same = copy.Finish() == planned;
    *size = copy.targetSize();
    return true;
}

InPlaceReading ReadingOf(const ByteSplice& splice, std::uint64_t size) {
    if (splice.bytes.size() == splice.replaced.size()) return InPlaceReading::kOldOrNew;
    return splice.offset + splice.replaced.size() < size ? InPlaceReading::kRestMoving : InPlaceReading::kEndChanging;
}

// Where no replacement can take the file's place as it is: the change of any
// length written into the file itself, under the editors' lock, and the
// file's bytes then read back whole against the planned file with the
// change made. A change that has a form of the same length (a shorter value
// zero-padded) is written so: one write, nothing moved.
ConfigEditResult RewriteInPlace(const EditTarget& target, const Sha256::Digest& planned, const ByteSplice& planSplice,
                                const ConfigEditOptions& options, InPlaceCause cause) {
    ByteSplice splice = planSplice;
    if (!splice.sameLength.empty() && splice.sameLength.size() == splice.replaced.size()) {
        splice.bytes = splice.sameLength;
    }
    std::uint64_t size = 0;
    const auto withCause = [&](ConfigEditResult result) {
        result.inPlace = cause;
        result.reading = ReadingOf(splice, size);
        return result;
    };
    SystemFailure failure;
    Sha256::Digest expected;
    bool asPlanned = false;
    if (!DigestAfter(target, planned, splice, &expected, &asPlanned, &size, &failure)) {
        return withCause(Failure(EditFailure::kFailed, failure));
    }
    if (!asPlanned || !PlatformEditTargetStillNamed(target)) return withCause(Failure(EditFailure::kChanged));
    LockWait wait(EditLock::kValueRange, options);
    InPlaceResult written;
    while ((written = PlatformRewriteInPlace(target, splice.offset, splice.replaced.size(), splice.bytes,
                                             options.dryRun, &failure)) == InPlaceResult::kRangeLocked) {
        if (!wait.Pause({})) {
            ConfigEditResult result = Failure(EditFailure::kValueRangeLocked);
            result.wait = wait.wait();
            return withCause(result);
        }
    }
    if (written == InPlaceResult::kTooFar) {
        ConfigEditResult result = Failure(EditFailure::kInPlaceTooFar);
        result.restLength = size - splice.offset - splice.replaced.size();
        return withCause(result);
    }
    if (options.dryRun) {
        if (written == InPlaceResult::kWritten) return withCause(WouldBe(ConfigEditWay::kWrittenInPlace));
        return withCause(Failure(EditFailure::kInPlaceFailed, failure));
    }
    Sha256::Digest now;
    SystemFailure readError;
    const bool read = DigestOf(target, &now, &readError);
    if (written == InPlaceResult::kWritten && read && now == expected) {
        return withCause(Done(ConfigEditWay::kWrittenInPlace));
    }
    ConfigEditResult result = Failure(
        written == InPlaceResult::kWritten ? EditFailure::kInPlaceNotReadBack : EditFailure::kInPlaceFailed, failure);
    result.fileUnchanged = read && now == planned;
    result.fileChanged = read && now == expected;
    return withCause(result);
}

// Whether a replacement could be made beside the target as it is: one
// without bytes is made, and removed again.
ReplacementBlock TryReplacement(const EditTarget& target) {
    Replacement replacement;
    SystemFailure failure;
    const ReplacementSource nothing = [](char*, std::size_t, SystemFailure*) { return 0L; };
    if (!PlatformWriteReplacement(target, nothing, &replacement, &failure)) return replacement.blocked;
    PlatformRemoveReplacement(target, &replacement);
    return ReplacementBlock::kNone;
}

InPlaceCause InPlaceCauseOf(ReplacementBlock blocked) {
    return blocked == ReplacementBlock::kOwnerNotKept ? InPlaceCause::kOwnerNotKept
                                                      : InPlaceCause::kDirectoryNotWritable;
}

ConfigEditResult Replace(const EditTarget& target, const Sha256::Digest& planned, const ByteSplice& splice,
                         const ConfigEditOptions& options) {
    Replacement replacement;
    SystemFailure failure;
    // The replacement stands beside the old one until it takes its place: the
    // file system must hold both.
    replacement.growth =
        static_cast<std::int64_t>(splice.bytes.size()) - static_cast<std::int64_t>(splice.replaced.size());
    SplicedCopy copy(target, splice);
    const ReplacementSource source = [&copy](char* buffer, std::size_t size, SystemFailure* why) {
        return copy.Read(buffer, size, why);
    };
    if (!PlatformWriteReplacement(target, source, &replacement, &failure)) {
        if (replacement.blocked == ReplacementBlock::kNone) return Failure(EditFailure::kFailed, failure);
        return RewriteInPlace(target, planned, splice, options, InPlaceCauseOf(replacement.blocked));
    }
    ConfigEditResult result = StillAsPlanned(target, planned, copy.Finish());
    if (Failed(result) || options.dryRun) {
        PlatformRemoveReplacement(target, &replacement);
        if (Failed(result)) return result;
        result = WouldBe(ConfigEditWay::kReplaced);
    } else {
        switch (PlatformReplaceEditTarget(target, &replacement, &failure)) {
            case ReplaceResult::kReplaced: result = Done(ConfigEditWay::kReplaced); break;
            case ReplaceResult::kUnflushed: return Failure(EditFailure::kUnflushed, failure);
            case ReplaceResult::kChanged: return Failure(EditFailure::kChanged);
            case ReplaceResult::kFailed: return Failure(EditFailure::kFailed, failure);
            case ReplaceResult::kLeftBeside:
                result = Failure(EditFailure::kLeftBeside, failure);
                result.fileUnchanged = false;
                result.leftBeside = replacement.path;
                return result;
            case ReplaceResult::kInUse: return WriteInPlaceIfUnchanged(target, planned, splice, options);
        }
    }
    result.otherLinks = target.links > 1 ? target.links - 1 : 0;
    result.unseenAttributesDropped = !PlatformSeesEveryAttribute();
    return result;
}

// The file's digest is taken before the planner reads it: the edit goes on
// only while the file holds those bytes.
ConfigEditResult Edit(const EditTarget& target, const ConfigEditPlanner& plan, const ConfigEditOptions& options) {
    SystemFailure failure;
    Sha256::Digest planned;
    if (!DigestOf(target, &planned, &failure)) return Failure(EditFailure::kNotOpened, failure);
    std::optional<ByteSplice> splice;
    PlannerView view(target);
    const bool answered = plan(view.reader(), &splice);
    if (view.failed()) return Failure(EditFailure::kNotOpened, view.failure());
    if (!answered) return Failure(EditFailure::kRefused);
    if (!splice) return Done(ConfigEditWay::kUnchanged);
    // Neither a replacement nor a write in place gets past these, nor would
    // --force: a dry run tells of them too.
    switch (target.barrier) {
        case WriteBarrier::kNone: break;
        case WriteBarrier::kImmutable: return Failure(EditFailure::kImmutable);
        case WriteBarrier::kAppendOnly: return Failure(EditFailure::kAppendOnly);
        case WriteBarrier::kReadOnlyFileSystem: {
            ConfigEditResult result = Failure(EditFailure::kReadOnlyFileSystem);
            result.mountPoint = target.mountPoint;
            return result;
        }
    }
    if (!target.permitted) {
        return Failure(target.readOnly ? EditFailure::kReadOnlyNotPermitted : EditFailure::kNotPermitted);
    }
    if (target.readOnly && !options.force) return Failure(EditFailure::kReadOnly);
    switch (PlatformCheckReplaceable(target, &failure)) {
        case ReplaceCheck::kReplaceable: break;
        case ReplaceCheck::kFailed: return Failure(EditFailure::kFailed, failure);
        // A write in place changes the file under every name it has.
        case ReplaceCheck::kInUse: return WriteInPlaceIfUnchanged(target, planned, *splice, options);
    }
    if (target.links > 1 && !options.breakHardLinks) {
        // A write in place changes the file under every name it has: only a
        // replacement would part them.
        const ReplacementBlock blocked = TryReplacement(target);
        if (blocked != ReplacementBlock::kNone) {
            return RewriteInPlace(target, planned, *splice, options, InPlaceCauseOf(blocked));
        }
        ConfigEditResult result = Failure(EditFailure::kHardLinks);
        result.otherLinks = target.links - 1;
        return result;
    }
    return Replace(target, planned, *splice, options);
}

// Opens the file and takes the editors' lock on it, waiting for another
// editor within the options' bound; a lock whose holders may not write the
// file is passed over (`passedOver`: those holders), as it is no editor's. An editor
// before may have put a replacement in the place of the one locked: then the
// new one is opened and locked in turn. Between tries the file is closed,
// so that each try opens what the name leads to then.
ConfigEditResult OpenForEdit(const std::string& path, const ConfigEditOptions& options, EditTarget* target,
                             std::vector<LockHolder>* passedOver) {
    SystemFailure failure;
    LockWait wait(EditLock::kEditors, options);
    // The last holder of the lock seen, once another editor held it.
    std::optional<LockHolder> otherEditor;
    for (int replaced = 0; replaced < 1000;) {
        if (!PlatformOpenEditTarget(path.c_str(), target, &failure)) {
            // The editor that held the lock may be putting its replacement in
            // the old one's place, which is no single step everywhere
            // (Wine's replace removes the old file before it moves the new
            // one in): for that moment the name leads to no file, so the
            // open is tried again while the wait lasts.
            if (otherEditor && failure.step == SystemStep::kOpen && wait.Pause(*otherEditor)) continue;
            // A file that cannot be opened at all is told of as by every
            // command; other failures in the system's words.
            const bool unreadable = PlatformDiagnoseOpen(path.c_str()).problem != OpenProblem::kNone;
            return Failure(unreadable ? EditFailure::kUnreadable : EditFailure::kNotOpened, failure);
        }
        if (target->hazard.kind != PathHazardKind::kNone && !options.allowUnsafePath) {
            ConfigEditResult result = Failure(EditFailure::kUnsafePath);
            result.hazard = target->hazard;
            PlatformCloseEditTarget(target);
            return result;
        }
        switch (PlatformTryLockEditTarget(*target, &failure)) {
            case LockAttempt::kLocked:
                if (PlatformEditTargetStillNamed(*target)) return {};
                ++replaced;
                PlatformCloseEditTarget(target);
                break;
            case LockAttempt::kFailed:
                PlatformCloseEditTarget(target);
                return Failure(EditFailure::kNotOpened, failure);
            case LockAttempt::kHeld: {
                const LockHolders holders = PlatformEditLockHolders(*target);
                // A reader's lock is no editor's: it holds nothing up.
                if (holders.mayWrite == WriteVerdict::kMayNotWrite && PlatformEditTargetStillNamed(*target)) {
                    *passedOver = holders.holders;
                    return {};
                }
                PlatformCloseEditTarget(target);
                const LockHolder holder = holders.holders.empty() ? LockHolder{} : holders.holders.front();
                otherEditor = holder;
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
    std::vector<LockHolder> passedOver;
    ConfigEditResult opened = OpenForEdit(path, options, &target, &passedOver);
    if (Failed(opened)) return opened;
    ConfigEditResult result = Edit(target, plan, options);
    // A live writer holds a lock on its replacement, so another set's is never
    // taken for a leftover, lock passed over or not.
    if (!Failed(result) && target.permitted) result.leftovers = PlatformLeftoverReplacements(target, !options.dryRun);
    PlatformCloseEditTarget(&target);
    result.lockPassedOver = passedOver;
    return result;
}
