#include "edit_failure_output.h"

namespace {

// The access control list is an extended attribute to the system, not to
// an administrator, who set it with setfacl.
std::string AttributeText(const std::string& name) {
    if (name == "system.posix_acl_access") return "access control list (system.posix_acl_access)";
    return "extended attribute " + name;
}

// What the system said, or what keeps any file from having the name.
std::string Said(const SystemFailure& failure) {
    if (failure.cause == SystemCause::kUnnameable) return "no file can have this name";
    return SystemFailureMessage(failure);
}

// A write refused past the file-size limit says which limit it met: the
// system's message alone does not.
std::string SizeLimit(const SystemFailure& failure, const char* size) {
    if (failure.cause != SystemCause::kFileSizeLimit) return "";
    return std::string(" (the file-size limit, ulimit -f, is below the file's ") + size + ")";
}

}  // namespace

std::string SystemFailureMessage(const SystemFailure& failure) {
    if (failure.laterMessage.empty()) return failure.systemMessage;
    return failure.systemMessage + ", then " + failure.laterMessage;
}

std::string SystemFailureText(const SystemFailure& failure, std::string_view command) {
    std::string said = Said(failure);
    const std::string& subject = failure.subject;
    switch (failure.step) {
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
        case SystemStep::kCreateNewFile: return "cannot create a new file in " + subject + ": " + said;
        case SystemStep::kCreateNotPermitted:
            return "the directory " + subject + " is not writable (" + said + "): " + std::string(command) +
                   " writes the new file beside the old one and renames it into place";
        case SystemStep::kCreateReadOnlyVolume: return "the directory " + subject + " is on a read-only file system";
        case SystemStep::kNoFreeName: return "cannot find a free name for the new file beside it";
        case SystemStep::kWriteNewFile:
            return "cannot write the new file beside it: " + said + SizeLimit(failure, "size");
        case SystemStep::kGiveOwner:
            return "the file belongs to user " + std::to_string(failure.user) + " and group " +
                   std::to_string(failure.group) + ", which this process cannot give a new file (" + said + "); run " +
                   std::string(command) + " as that user or as root";
        case SystemStep::kListAttributes: return "cannot list the file's extended attributes: " + said;
        case SystemStep::kListNewAttributes: return "cannot list the new file's extended attributes: " + said;
        case SystemStep::kReadAttribute: return "cannot read the file's " + AttributeText(subject) + ": " + said;
        case SystemStep::kRemoveAttribute:
            return "cannot remove the new file's " + AttributeText(subject) + ", which the file does not have: " + said;
        case SystemStep::kGiveAttribute:
            return "cannot give the new file the file's " + AttributeText(subject) + ": " + said;
        case SystemStep::kGiveMode: return "cannot give the new file the file's mode: " + said;
        case SystemStep::kInterrupted: return "interrupted";
        case SystemStep::kReplace: return "cannot put the new file in its place: " + said;
        case SystemStep::kFlushDirectory: return "cannot flush the directory " + subject + " to the disk: " + said;
        case SystemStep::kOpenForWriting: return "cannot be opened for writing: " + said;
        case SystemStep::kReplacedMeanwhile: return "another program put a new file in its place";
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
            return "cannot write the new file beside it: the new file needs " + std::to_string(failure.needed) +
                   " bytes while the old one stays, and the file system has " + std::to_string(failure.available) +
                   " free, root's reserved blocks not counted (" + said + ")";
        case SystemStep::kInPlaceNotNeeded: break;
    }
    return "writing in place is not needed here";
}
