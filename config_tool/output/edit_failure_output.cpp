/*
 * Turns the result of a failed edit into three parts: a stable kind name, a sentence for people,
 * and the system's own message. EditResultFailure combines EditFailureName, EditFailureText and
 * SystemFailureMessage. EditFailureText builds on SystemFailureText, which words the step at which
 * the system failed, with that step's subject and the system's message. Most sentences are a
 * predicate without a subject, such as "is read-only; nothing written". Many end by telling
 * whether the file holds the change.
 */
#include "config_tool/output/edit_failure_output.h"

#include "config_tool/output/edit_way_output.h"
#include "config_tool/output/lock_output.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/tool_names.h"
#include "config_tool/output/unsafe_path_output.h"

namespace {

// Appended where nothing was written: kFailed, kInUseOtherLength and kInPlaceTooFar use it.
constexpr char kUnchanged[] = "; the file is unchanged";

// The access control list is an extended attribute to the system, not to
// an administrator, who set it with setfacl.
std::string AttributeText(const std::string& name) {
    if (name == "system.posix_acl_access") return "access control list (system.posix_acl_access)";
    // Any other name is shown by itself, e.g. "user.x" gives "extended attribute user.x".
    return "extended attribute " + name;
}

// What the system said, or what keeps any file from having the name.
std::string Said(const SystemFailure& failure) {
    // kUnnameable replaces the system's message entirely.
    if (failure.cause == SystemCause::kUnnameable) return "no file can have this name";
    return SystemFailureMessage(failure);
}

// A write refused past the file-size limit says which limit it met: the
// system's message alone does not.
std::string SizeLimit(const SystemFailure& failure, const char* size) {
    // Empty for every other cause, so each caller can append it unconditionally. Example:
    // kWriteReplacement with this cause ends in "(the file-size limit, ulimit -f, is below the
    // file's size)". The in-place steps say "new size" instead.
    if (failure.cause != SystemCause::kFileSizeLimit) return "";
    return std::string(" (the file-size limit, ulimit -f, is below the file's ") + size + ")";
}

}  // namespace

std::string SystemFailureMessage(const SystemFailure& failure) {
    // When a second message is recorded, the two are joined with ", then ", the first one first.
    if (failure.laterMessage.empty()) return failure.systemMessage;
    return failure.systemMessage + ", then " + failure.laterMessage;
}

std::string SystemFailureText(const SystemFailure& failure, ToolCommand command) {
    // Computed once before the switch, though several steps do not use it.
    std::string said = Said(failure);
    const std::string& subject = failure.subject;
    switch (failure.step) {
        // kNone gives the empty text. EditFailureText returns that unchanged for kNone, kRefused,
        // kUnreadable and kNotOpened when no step was recorded.
        case SystemStep::kNone: return "";
        case SystemStep::kOpen: return "cannot be opened: " + said;
        case SystemStep::kNotRegularFile: return "is not a regular file";
        case SystemStep::kOwnName: return "cannot be opened: the system does not tell the file's own name: " + said;
        case SystemStep::kHoldDirectory:
            return "cannot be opened: its directory " + subject + " cannot be held while it is edited: " + said;
        case SystemStep::kMovedWhileOpened: return "cannot be opened: it was moved while it was opened";
        case SystemStep::kLock: return "cannot be locked against other editors: " + said;
        case SystemStep::kRead: return "cannot be read: " + said;
        case SystemStep::kExamine: return "cannot be examined: " + said;
        case SystemStep::kCheckReplace: return "cannot be replaced: " + said;
        case SystemStep::kOtherCaseBeside:
            return "cannot be replaced: " + subject +
                   " beside it has the same name but for letter case, and the system's replace may take the one for "
                   "the other";
        case SystemStep::kCreateReplacement: return "cannot create a replacement in " + subject + ": " + said;
        case SystemStep::kCreateNotPermitted:
            // The command's name says which one writes the replacement, e.g. "...): set writes the
            // replacement beside the old one and renames it into place".
            return "the directory " + subject + " is not writable (" + said +
                   "): " + std::string(CommandName(command)) +
                   " writes the replacement beside the old one and renames it into place";
        case SystemStep::kCreateReadOnlyVolume: return "the directory " + subject + " is on a read-only file system";
        case SystemStep::kNoFreeName: return "cannot find a free name for the replacement beside it";
        case SystemStep::kWriteReplacement:
            return "cannot write the replacement beside it: " + said + SizeLimit(failure, "size");
        // The user and group are shown as numbers, as the failure holds them.
        case SystemStep::kGiveOwner:
            return "the file belongs to user " + std::to_string(failure.user) + " and group " +
                   std::to_string(failure.group) + ", which this process cannot give a replacement (" + said +
                   "); run " + std::string(CommandName(command)) + " as that user or as root";
        case SystemStep::kListAttributes: return "cannot list the file's extended attributes: " + said;
        case SystemStep::kListReplacementAttributes:
            return "cannot list the replacement's extended attributes: " + said;
        case SystemStep::kReadAttribute: return "cannot read the file's " + AttributeText(subject) + ": " + said;
        case SystemStep::kRemoveAttribute:
            return "cannot remove the replacement's " + AttributeText(subject) +
                   ", which the file does not have: " + said;
        case SystemStep::kGiveAttribute:
            return "cannot give the replacement the file's " + AttributeText(subject) + ": " + said;
        case SystemStep::kGiveMode: return "cannot give the replacement the file's mode: " + said;
        case SystemStep::kInterrupted: return "interrupted";
        case SystemStep::kReplace: return "cannot put the replacement in its place: " + said;
        case SystemStep::kFlushDirectory: return "cannot flush the directory " + subject + " to the disk: " + said;
        case SystemStep::kOpenForWriting: return "cannot be opened for writing: " + said;
        case SystemStep::kReplacedMeanwhile: return "another program put a replacement in its place";
        case SystemStep::kLockRange: return "cannot be locked for the write: " + said;
        case SystemStep::kWriteInPlace: return "cannot be written in place: " + said + SizeLimit(failure, "new size");
        // Told after "writing in place failed: ".
        case SystemStep::kWriteValueInPlace: return said;
        case SystemStep::kReserve:
            return "has no room on the disk to grow by the change: " + said + SizeLimit(failure, "new size");
        case SystemStep::kSetLength: return "cannot be given its new length: " + said;
        case SystemStep::kShortened: return "became shorter while it was written";
        case SystemStep::kFlush: return "cannot flush the file to the disk: " + said;
        case SystemStep::kNoRoom:
            // Both counts are printed as plain byte numbers, with no unit scaling.
            return "cannot write the replacement beside it: the replacement needs " + std::to_string(failure.needed) +
                   " bytes while the old one stays, and the file system has " + std::to_string(failure.available) +
                   " free, root's reserved blocks not counted (" + said + ")";
        // kInPlaceNotNeeded breaks out to the return after the switch. Listing it as a case keeps
        // every step named in the switch.
        case SystemStep::kInPlaceNotNeeded: break;
    }
    return "writing in place is not needed here";
}
const char* EditFailureName(EditFailure failure) {
    switch (failure) {
        case EditFailure::kNone: return "none";
        case EditFailure::kRefused: return "refused";
        case EditFailure::kUnreadable: return "unreadable";
        case EditFailure::kNotOpened: return "notOpened";
        case EditFailure::kReadOnly: return "readOnly";
        case EditFailure::kImmutable: return "immutable";
        case EditFailure::kAppendOnly: return "appendOnly";
        case EditFailure::kReadOnlyFileSystem: return "readOnlyFileSystem";
        case EditFailure::kNotPermitted: return "notPermitted";
        case EditFailure::kReadOnlyNotPermitted: return "readOnlyNotPermitted";
        case EditFailure::kHardLinks: return "hardLinks";
        case EditFailure::kLockHeld: return "lockHeld";
        case EditFailure::kValueRangeLocked: return "valueRangeLocked";
        case EditFailure::kChanged: return "changed";
        case EditFailure::kFailed: return "failed";
        case EditFailure::kUnflushed: return "unflushed";
        case EditFailure::kInUseOtherLength: return "inUseOtherLength";
        case EditFailure::kInPlaceFailed: return "inPlaceFailed";
        case EditFailure::kInPlaceNotReadBack: return "inPlaceNotReadBack";
        case EditFailure::kInPlaceTooFar: return "inPlaceTooFar";
        case EditFailure::kReplacedRepeatedly: return "replacedRepeatedly";
        case EditFailure::kLeftBeside: return "leftBeside";
        // kUnsafePath breaks out to the final return in the same way.
        case EditFailure::kUnsafePath: break;
    }
    return "unsafePath";
}

Failure EditResultFailure(const ConfigEditResult& result, ToolCommand command) {
    // The kinds that carry the system's failure.
    const bool system = result.failure == EditFailure::kNotOpened || result.failure == EditFailure::kFailed ||
                        result.failure == EditFailure::kUnflushed || result.failure == EditFailure::kInPlaceFailed ||
                        result.failure == EditFailure::kLeftBeside;
    // The third part is empty for every kind but the five above, even when result.system records a
    // step.
    return {EditFailureName(result.failure), EditFailureText(result, command),
            system ? SystemFailureMessage(result.system) : ""};
}

std::string EditFailureText(const ConfigEditResult& result, ToolCommand command) {
    // fileUnchanged wins over fileChanged. When the result claims neither, the text asks the
    // reader to check the file.
    const std::string outcome = result.fileUnchanged ? kUnchanged
                                : result.fileChanged ? "; the file holds the change"
                                                     : "; check the file";
    // Written in place where no replacement could keep the file as it is.
    const bool rewritten =
        result.inPlace == InPlaceCause::kOwnerNotKept || result.inPlace == InPlaceCause::kDirectoryNotWritable;
    const std::string name(CommandName(command));
    // Built before the switch because many cases append it; the texts for the protection kinds
    // ignore it.
    std::string system = SystemFailureText(result.system, command);
    switch (result.failure) {
        case EditFailure::kNone:
        case EditFailure::kRefused:
        case EditFailure::kUnreadable:
        // These kinds tell only the system's text, which is empty when no step was recorded.
        case EditFailure::kNotOpened: return system;
        case EditFailure::kReadOnly:
            return "is read-only; nothing written (" + OptionText(ToolOption::kForce) +
                   " writes it and keeps it read-only)";
        case EditFailure::kImmutable:
            return "is immutable (lsattr shows its attribute i), which keeps everyone, root too, from changing it; "
                   "nothing written (chattr -i lifts it)";
        case EditFailure::kAppendOnly:
            return "is append-only (lsattr shows its attribute a), which keeps everyone, root too, from changing it "
                   "but at its end; nothing written (chattr -a lifts it)";
        case EditFailure::kReadOnlyFileSystem:
            return "is on a read-only file system" +
                   (result.mountPoint.empty() ? std::string()
                                              : " (mounted read-only at " + QuoteText(result.mountPoint) + ")") +
                   ", which keeps everyone, root too, from changing it; nothing written";
        case EditFailure::kNotPermitted: return "is not writable by this user (permission denied); nothing written";
        case EditFailure::kReadOnlyNotPermitted:
            return "is read-only, and this user may not write it (permission denied); nothing written";
        case EditFailure::kHardLinks: {
            // otherLinks counts the names besides this one. Example: 2 gives "has 3 names ... the
            // other 2 names"; 1 gives "has 2 names ... the other name".
            const bool one = result.otherLinks == 1;
            return "has " + std::to_string(result.otherLinks + 1) + " names (hard links): " + name +
                   " puts a replacement in its place under this name alone, and the other " +
                   (one ? "name" : std::to_string(result.otherLinks) + " names") +
                   " would keep the old value; nothing written (" + OptionText(ToolOption::kBreakHardLinks) +
                   " sets it so all the same)";
        }
        case EditFailure::kUnsafePath: return UnsafePathText(result.hazard);
        case EditFailure::kLockHeld: return GaveUpText(result.wait, command);
        case EditFailure::kValueRangeLocked:
            // rewritten separates writing in place because a replacement could not keep the file,
            // which is the owner or directory case, from writing in place because running programs
            // hold the file.
            if (rewritten) return "is written in place, and " + GaveUpText(result.wait, command);
            return "is in use by running programs, and " + GaveUpText(result.wait, command);
        case EditFailure::kLeftBeside:
            // The path of the file left beside it is quoted, so the user can rename it to the old
            // file's name.
            return system + "; the old file is gone, and the new value is in " + QuoteText(result.leftBeside) +
                   ": give that file the old one's name";
        case EditFailure::kChanged: return "changed while being edited; nothing written";
        // The system's text is followed by "; the file is unchanged".
        case EditFailure::kFailed: return system + kUnchanged;
        case EditFailure::kUnflushed: return "the new value is in place, but " + system;
        case EditFailure::kInUseOtherLength:
            // Other commands are told that they themselves change the length. Only set gets the
            // wording that a value of the same length would still be written in place.
            if (command != ToolCommand::kSet) {
                return "is in use by running programs, which keep it from being replaced, and " + name +
                       " changes its length, which a write in place cannot while they read it: end those programs "
                       "first" +
                       std::string(kUnchanged);
            }
            return "is in use by running programs, which keep it from being replaced: a value of the same length is "
                   "written in place, one of another length needs those programs ended first" +
                   std::string(kUnchanged);
        case EditFailure::kInPlaceFailed:
            // Here the cause of writing in place is named, and outcome tells what the file holds
            // after the failure.
            if (rewritten) {
                return "cannot be written in place, as it must be (" + InPlaceCauseText(result.inPlace) +
                       "): " + system + outcome;
            }
            return "is in use by running programs, and writing in place failed: " + system + outcome;
        case EditFailure::kInPlaceNotReadBack:
            // The same split as kInPlaceFailed: the forced in-place write, or the write made
            // because programs have the file in use.
            if (rewritten) return "the bytes written in place do not read back as planned" + outcome;
            return "is in use by running programs; the value written in place does not read back" + outcome;
        case EditFailure::kReplacedRepeatedly: return "is replaced again and again by another program; try again";
        case EditFailure::kInPlaceTooFar:
            // The limit is shown in whole MiB by integer division of kInPlaceMoveLimit by 2^20,
            // e.g. 8388608 bytes prints 8. The closing hint depends on the cause: run as the
            // file's owner, or give this user write permission on the directory.
            return "must be written in place (" + InPlaceCauseText(result.inPlace) + "), and the change moves the " +
                   std::to_string(result.restLength) + " bytes after it, more than a write in place holds (" +
                   std::to_string(kInPlaceMoveLimit / (std::uint64_t{1} << 20)) + " MiB)" + kUnchanged +
                   (result.inPlace == InPlaceCause::kOwnerNotKept
                        ? " (run " + name + " as the file's owner or as root, so that a replacement takes its place)"
                        : " (give this user write permission on the file's directory, so that a replacement takes its "
                          "place)");
    }
    // Reached only for a value outside the listed kinds, since every case in the switch returns.
    return system;
}
