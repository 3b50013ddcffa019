#pragma once

// Puts a planned change into a configuration file of a running
// installation: atomically for readers, durably, keeping what the file was,
// and without losing another editor's change. The file is read and written
// a buffer at a time, never held whole, so memory stays the same whatever
// its size.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config_tool/splice/byte_splice.h"
#include "platform/files/platform_files.h"

// Reads up to `size` bytes of the file from `offset` into `buffer`: their
// count, 0 at the end, or -1 when the file cannot be read (the edit then
// fails with the system's failure, whatever the planner answers).
using ConfigFileReader = std::function<long(std::uint64_t offset, char* buffer, std::size_t size)>;

// Works out the change from the file's current bytes, read through `file`.
// False refuses the edit (the planner keeps its reasons); no splice leaves
// the file untouched.
using ConfigEditPlanner = std::function<bool(const ConfigFileReader& file, std::optional<ByteSplice>* splice)>;

// A lock another program holds, which the edit waits for.
enum class EditLock {
    kEditors,     // the editors' lock on the file: another set, or a program that takes it (flock)
    kValueRange,  // a byte-range lock on the bytes a write in place changes (Windows)
};

struct EditWait {
    EditLock lock = EditLock::kEditors;
    long holderProcess = 0;              // the process that holds it; 0 where the system does not tell
    std::string holderProgram;           // that process's program name, where known
    std::chrono::milliseconds limit{0};  // how long the edit waits, at most
};

// Told once for each lock the edit finds held by another and is going to
// wait for (not when it is not to wait at all).
using EditWaitNotice = std::function<void(const EditWait& wait)>;

struct ConfigEditOptions {
    bool dryRun = false;           // everything the edit checks, up to a replacement written and removed again:
                                   // nothing is changed
    bool force = false;            // write a file that is read-only, too
    bool breakHardLinks = false;   // a file of more than one name: a replacement takes this name alone
    bool allowUnsafePath = false;  // edit through a path others control, too
    std::chrono::milliseconds wait{10000};  // how long to wait for a lock another holds; 0: not at all
    EditWaitNotice onWait;                  // may be empty
};

// How an edit that succeeded reached the file.
enum class ConfigEditWay {
    kUnchanged,       // the planner changed nothing: nothing written
    kPlannedOnly,     // a dry run: nothing written; `wouldBe` tells how the edit would reach the file
    kReplaced,        // a replacement took the old one's place in one step
    kWrittenInPlace,  // the changed bytes were written into the file itself
};

// Why an edit was written into the file itself rather than replacing it.
enum class InPlaceCause {
    kNone,
    kInUse,                 // running programs hold the file open, which forbids replacing it (Windows)
    kOwnerNotKept,          // this user cannot give a replacement the file's owner and group
    kDirectoryNotWritable,  // the file's directory takes no replacement from this user
};

// What a program that reads the file at the instant of a write in place
// may read.
enum class InPlaceReading {
    kOldOrNew,     // the changed bytes as they were or as they are now (the same length)
    kEndChanging,  // the file's end as it was, as it is now, or in between (a change at the end)
    kRestMoving,   // the rest of the file while it moves (another length, bytes after it)
};

// Why an edit failed. Unless the kind says otherwise, the file is as it was
// and nothing is left beside it.
enum class EditFailure {
    kNone,
    kRefused,               // the planner refused
    kUnreadable,            // the file cannot be opened for reading (the caller asks why)
    kNotOpened,             // the file cannot be opened, locked or read: `system`
    kReadOnly,              // read-only, and not forced
    kImmutable,             // immutable: no user may change it, root included, forced or not
    kAppendOnly,            // append-only: no user may change it but at its end, root included
    kReadOnlyFileSystem,    // on a file system mounted read-only (`mountPoint`), forced or not
    kNotPermitted,          // this user may not write it (forced or not)
    kReadOnlyNotPermitted,  // read-only, and this user may not lift that (forced or not)
    kHardLinks,             // the file has `otherLinks` names besides this one, and breakHardLinks is off
    kUnsafePath,            // others control the way to it (`hazard`), and allowUnsafePath is off
    kLockHeld,              // another editor held the editors' lock for all of `wait`
    kValueRangeLocked,      // running programs hold it, and another held a lock on the value's bytes for all
                            // of `wait`
    kChanged,               // another program changed or replaced it while it was edited
    kFailed,                // `system`
    kUnflushed,             // the new bytes are in place, but may not be on the disk: `system`
    kInUseOtherLength,      // running programs hold it, and the new bytes are of another length
    kInPlaceFailed,         // running programs hold it, and the write in place failed: `system`
    kInPlaceNotReadBack,    // running programs hold it, and the bytes written in place do not read back
    kInPlaceTooFar,         // it must be written in place, and more than kInPlaceMoveLimit bytes from the change to
                            // its end would move: `restLength` of them
    kReplacedRepeatedly,    // another program puts a replacement in its place again and again
    kLeftBeside,            // the old file is gone, and the new one could not take its place: it stays as
                            // `leftBeside`, the only copy of the new bytes (`system`; Windows)
};

struct ConfigEditResult {
    ConfigEditWay way = ConfigEditWay::kUnchanged;
    ConfigEditWay wouldBe = ConfigEditWay::kUnchanged;  // kPlannedOnly: kReplaced or kWrittenInPlace
    EditFailure failure = EditFailure::kNone;
    SystemFailure system;          // the step that failed and the system's message
    bool fileUnchanged = true;     // kInPlaceFailed, kInPlaceNotReadBack: the file reads as before
    bool fileChanged = false;      // the same: the file reads as planned with the change (read back after a
                                   // failure to flush it); neither: the edit cannot tell what it holds
    std::uint64_t restLength = 0;  // kInPlaceTooFar
    std::uint64_t otherLinks = 0;  // the file's other names: kHardLinks; a replace (or a dry run of one)
                                   // with breakHardLinks, which leaves them with the old bytes
    EditWait wait;                 // kLockHeld, kValueRangeLocked: the lock and how long the edit waited
    std::string leftBeside;        // kLeftBeside: the replacement's path
    std::string mountPoint;        // kReadOnlyFileSystem: where it is mounted; empty where unknown
    PathHazard hazard;             // kUnsafePath: what on the way others control
    // The editors' lock was held by processes that may not write the file,
    // and so held nothing up: the edit went on without it. Empty: no lock
    // was passed over.
    std::vector<LockHolder> lockPassedOver;
    // A replacement took (or, in a dry run, would take) the file's place, and
    // this process cannot see every extended attribute (Linux: trusted.*
    // without CAP_SYS_ADMIN): those the file may have are not carried.
    bool unseenAttributesDropped = false;
    // Replacements that sets killed before they ended left beside the file:
    // removed once the edit succeeded; in a dry run those it would remove.
    std::vector<std::string> leftovers;
    // Written in place (or, in a dry run, would be; or a write in place
    // failed): why, and what a reader at the instant of the write reads.
    InPlaceCause inPlace = InPlaceCause::kNone;
    InPlaceReading reading = InPlaceReading::kOldOrNew;
};

// Reads the file at `path` (a symbolic link: the file it names), asks
// `plan` for the change and puts it in place.
//
// A path on which others control a directory or a link (POSIX: one through
// which a user other than root, the file's owner and this user could put
// another directory or file in the way) is refused unless allowUnsafePath,
// before anything is read: that user could steer the edit to a file of
// their choosing.
//
// Editors take turns by an advisory lock on the file; one that finds it
// held tells `onWait` and tries again until `wait` has passed. Only a
// process that may write the file holds an edit up: a lock whose holders
// may not (as far as the system tells) is passed over, and the result says
// whose it was. A file this user may not write is refused, a read-only one
// unless forced, and one of several names (hard links), which a replacement
// would part, unless breakHardLinks.
//
// The new bytes go to a replacement beside the file (the same directory, so
// the same file system), reach the disk, and take the old file's place in
// one step, with its owner, group, mode and extended attributes (on Windows
// its attributes and security): a reader sees the old file whole or the new
// one whole. An editor that does not lock and changes the file meanwhile
// makes this edit fail: the file's digest before the planner reads it, of
// the bytes copied into the replacement and just before the replace must be
// the same. Where running programs keep the file from being
// replaced (Windows: asked before a replacement is written), a change of the
// same length is written in place. Where a replacement cannot be made as the
// file is (this user cannot give it the file's owner and group, or the
// directory takes no replacement: found before the replacement's first byte),
// a change of any length is written in place, under the editors' lock: the
// file keeps its identity, owner, group, mode and attributes, and its
// bytes must read back as planned. A dry run takes every step but the
// last: the replacement is written and removed, the file is opened for a
// write in place and the lock on the bytes that write changes is taken and
// given back.
//
// An edit that succeeded, by a user who may write the file, removes the new
// files that killed sets left beside it (PlatformLeftoverReplacements); a
// dry run tells of them.
ConfigEditResult EditConfigFile(const std::string& path, const ConfigEditPlanner& plan,
                                const ConfigEditOptions& options);
