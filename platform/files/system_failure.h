#pragma once

// Why a step of an edit failed, as the system tells it: what was being
// done, the system's own message, and what it concerned where that is not
// the file itself. The words around it are the caller's to choose; both
// systems report the same failure as the same step.

#include <cstdint>
#include <string>
#include <utility>

// What was being done. "The file" is the file edited; "the replacement" the
// one written beside it to take its place.
enum class SystemStep {
    kNone,
    kOpen,                       // opening the file for reading
    kNotRegularFile,             // the name leads to no regular file: nothing to tell beyond that
    kOwnName,                    // asking the system for the open file's own name (Windows)
    kHoldDirectory,              // holding `subject`, a directory on the way, while the file is edited (Windows)
    kMovedWhileOpened,           // the file was moved while it was opened (Windows)
    kLock,                       // taking the editors' lock on the file
    kRead,                       // reading the file
    kExamine,                    // asking the system for the file's size or status
    kCheckReplace,               // asking whether the file may be replaced (Windows)
    kOtherCaseBeside,            // `subject` beside the file has its name but for letter case, which the system's
                                 // replace may take for it (Windows)
    kCreateReplacement,          // creating the replacement in `subject`, the file's directory
    kCreateNotPermitted,         // the same, refused for want of permission
    kCreateReadOnlyVolume,       // the same, on a read-only file system
    kNoFreeName,                 // every name tried for the replacement was taken
    kWriteReplacement,           // writing the replacement or having it on the disk
    kGiveOwner,                  // giving the replacement the file's owner and group (`user`, `group`)
    kListAttributes,             // listing the file's extended attributes
    kListReplacementAttributes,  // listing the replacement's extended attributes
    kReadAttribute,              // reading the file's extended attribute `subject`
    kRemoveAttribute,            // removing the replacement's extended attribute `subject`, which the file lacks
    kGiveAttribute,              // giving the replacement the file's extended attribute `subject`
    kGiveMode,                   // giving the replacement the file's mode
    kInterrupted,                // Ctrl+C or Ctrl+Break came before the replacement took the file's place (Windows)
    kReplace,                    // putting the replacement in the file's place
    kFlushDirectory,             // having `subject`, the file's directory, on the disk after the replace
    kOpenForWriting,             // opening the file anew for a write in place
    kReplacedMeanwhile,          // the name leads to another file than the one edited: another program put it there
    kLockRange,                  // taking the byte-range lock for a write in place (Windows)
    kWriteInPlace,               // writing into the file itself
    kWriteValueInPlace,          // the one write of a value of the same length in place, any of its calls (Windows)
    kReserve,                    // reserving room on the disk for the file to grow, before a write in place
    kSetLength,                  // giving the file its new length
    kShortened,                  // the file became shorter while it was written in place
    kFlush,                      // having the file written in place on the disk
    kInPlaceNotNeeded,           // a write in place asked of a system that replaces files held open (POSIX)
    kNoRoom,                     // the file system has `available` bytes for a user other than root, the replacement
                                 // needs `needed`: nothing written
};

// How the system refused, where it is more than its message.
enum class SystemCause {
    kMessage,        // the system's message tells why (or the step alone, where it has none)
    kFileSizeLimit,  // a write past this process's file-size limit (POSIX, EFBIG; `systemMessage` too)
    kUnnameable,     // no file can have the name: it has no form in the system's characters (Windows)
};

struct SystemFailure {
    SystemStep step = SystemStep::kNone;
    SystemCause cause = SystemCause::kMessage;
    // The system's own message, as part of a sentence ("no space left on
    // device"); empty where the step has none.
    std::string systemMessage;
    // Windows, kReplace after the file was gone: the message of the move
    // that then failed to put the replacement under the file's name.
    std::string laterMessage;
    std::string subject;     // a directory, an attribute's name, a name beside the file
    std::int64_t user = -1;  // kGiveOwner: the file's owner and group
    std::int64_t group = -1;
    std::uint64_t needed = 0;     // kNoRoom: the bytes the replacement needs
    std::uint64_t available = 0;  // kNoRoom: the bytes the file system has for it
};

// A failure of `step` with the system's message.
inline SystemFailure StepFailure(SystemStep step, std::string systemMessage = {}, std::string subject = {}) {
    SystemFailure failure;
    failure.step = step;
    failure.systemMessage = std::move(systemMessage);
    failure.subject = std::move(subject);
    return failure;
}
