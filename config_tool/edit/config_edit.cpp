#include "config_edit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "file_diagnosis.h"
#include "platform_files.h"

namespace {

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
// into the file itself, then the whole file read back.
ConfigEditResult WriteInPlace(const EditTarget& target, std::string_view bytes, const ByteSplice& splice) {
    if (splice.bytes.size() != splice.length) return Failure(EditFailure::kInUseOtherLength);
    std::string reason;
    const bool written = PlatformWriteInPlace(target, splice.offset, splice.bytes, &reason);
    const auto expected = NewPieces(bytes, splice);
    const std::string_view before[] = {bytes};
    bool asWritten = false;
    bool asBefore = false;
    std::string readError;
    const bool read = FileHolds(target, expected, &asWritten, &readError) &&
                      (asWritten || FileHolds(target, before, &asBefore, &readError));
    if (written && read && asWritten) return Done(ConfigEditWay::kWrittenInPlace);
    ConfigEditResult result = Failure(written ? EditFailure::kInPlaceNotReadBack : EditFailure::kInPlaceFailed, reason);
    result.fileUnchanged = read && asBefore;
    return result;
}

ConfigEditResult ReplaceOrWriteInPlace(const std::string& path, const EditTarget& target, std::string_view bytes,
                                       const ByteSplice& splice) {
    std::string replacement;
    std::string reason;
    const auto pieces = NewPieces(bytes, splice);
    if (!PlatformWriteReplacement(target, pieces, &replacement, &reason)) return Failure(EditFailure::kFailed, reason);
    ConfigEditResult still = StillAsRead(path, target, bytes);
    if (still.failure != EditFailure::kNone) {
        PlatformRemoveReplacement(replacement);
        return still;
    }
    switch (PlatformReplaceEditTarget(target, replacement, &reason)) {
        case ReplaceResult::kReplaced: return Done(ConfigEditWay::kReplaced);
        case ReplaceResult::kUnflushed: return Failure(EditFailure::kUnflushed, reason);
        case ReplaceResult::kFailed: return Failure(EditFailure::kFailed, reason);
        case ReplaceResult::kInUse: break;
    }
    still = StillAsRead(path, target, bytes);
    if (still.failure != EditFailure::kNone) return still;
    return WriteInPlace(target, bytes, splice);
}

ConfigEditResult Edit(const std::string& path, const EditTarget& target, const ConfigEditPlanner& plan,
                      const ConfigEditOptions& options) {
    std::string bytes;
    std::string reason;
    if (!ReadWhole(target, &bytes, &reason)) return Failure(EditFailure::kNotOpened, reason);
    std::optional<ByteSplice> splice;
    if (!plan(bytes, &splice)) return Failure(EditFailure::kRefused);
    if (!splice) return Done(ConfigEditWay::kUnchanged);
    if (target.readOnly && !options.force) return Failure(EditFailure::kReadOnly);
    if (options.dryRun) return Done(ConfigEditWay::kPlannedOnly);
    return ReplaceOrWriteInPlace(path, target, bytes, *splice);
}

// Opens the file and, with `lock`, takes the editors' lock on it. An editor
// before may have put a new file in the place of the one locked: then the
// new one is opened and locked in turn.
ConfigEditResult OpenForEdit(const std::string& path, bool lock, EditTarget* target) {
    std::string reason;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (!PlatformOpenEditTarget(path.c_str(), target, &reason)) {
            // A file that cannot be opened at all is told of as by every
            // command; other failures in the system's words.
            const bool unreadable = PlatformDiagnoseOpen(path.c_str()).problem != OpenProblem::kNone;
            return Failure(unreadable ? EditFailure::kUnreadable : EditFailure::kNotOpened, reason);
        }
        if (!lock) return {};
        if (!PlatformLockEditTarget(*target, &reason)) {
            PlatformCloseEditTarget(target);
            return Failure(EditFailure::kNotOpened, reason);
        }
        if (PlatformEditTargetStillNamed(path.c_str(), *target)) return {};
        PlatformCloseEditTarget(target);
    }
    return Failure(EditFailure::kReplacedRepeatedly);
}

}  // namespace

ConfigEditResult EditConfigFile(const std::string& path, const ConfigEditPlanner& plan,
                                const ConfigEditOptions& options) {
    // A dry run writes nothing, so it does not wait for other editors.
    EditTarget target;
    ConfigEditResult opened = OpenForEdit(path, !options.dryRun, &target);
    if (opened.failure != EditFailure::kNone) return opened;
    ConfigEditResult result = Edit(path, target, plan, options);
    PlatformCloseEditTarget(&target);
    return result;
}
