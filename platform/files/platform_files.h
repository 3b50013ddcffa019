#pragma once

// What the configuration tool asks of the system beyond the launcher's
// needs: editing a file in a running installation. platform_files_posix.cpp
// or platform_files_win32.cpp supplies them. Every `failure` tells the step
// that failed, the system's own message ("permission denied", "no space
// left on device") and what it concerns where that is not the file itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/system_failure.h"

// What on the way to a file others control: a directory, a symbolic link
// or the file's own entry through which a user other than root, this user
// and the owner of the directory concerned could put another directory or
// file in the way, and steer an edit to a file of their choosing (POSIX; on
// Windows always kNone).
enum class PathHazardKind {
    kNone,
    kOwnerChange,         // `path` belongs to `user`, and `directory`, from which it is reached, to
                          // `directoryOwner`: neither root nor this user (`throughLink`: `directory` is
                          // a link of `directoryOwner` that leads to `path`, the file, out of their own)
    kWritableByAll,       // `path`, a directory on the way, is writable by every user, without the sticky bit
    kWritableByGroup,     // `path`, a directory on the way, is writable by `group`, whose member `user` is
                          // (-1: the system does not tell its members), without the sticky bit
    kWritableByAclUser,   // `path`, a directory on the way, has an access control list entry that lets `user`
                          // write it, without the sticky bit
    kWritableByAclGroup,  // the same for `group`, whose member `user` is (-1: not told)
    kAclUnknown,          // `path`, a directory on the way, has an access control list the system does not
                          // hand out, or of a form not known
    kLinkOwner,           // `path`, a symbolic link followed, belongs to `user`, neither root, this user nor
                          // `directoryOwner`, who owns the directory holding it (`directory`)
};

// The first hazard on the way, with the users and group concerned: their
// numbers and, where the system has them, their names.
struct PathHazard {
    PathHazardKind kind = PathHazardKind::kNone;
    std::string path;
    std::int64_t user = -1;
    std::string userName;
    std::int64_t group = -1;
    std::string groupName;
    std::string directory;
    std::int64_t directoryOwner = -1;
    std::string directoryOwnerName;
    bool throughLink = false;
};

// What keeps every user, root or an administrator too, from changing a
// file whatever its permissions say.
enum class WriteBarrier {
    kNone,
    kImmutable,           // its immutable attribute (Linux: chattr +i)
    kAppendOnly,          // its append-only attribute (Linux: chattr +a): nothing but its end may change
    kReadOnlyFileSystem,  // its file system is mounted read-only (Windows: a read-only volume)
};

// A file opened for an edit.
struct EditTarget {
    std::string path;           // the file itself: absolute, symbolic links followed; on Windows
                                // its own name as the directory holds it (letter case included)
    std::string name;           // its name in its directory: the last part of `path`
    std::intptr_t handle = -1;  // the descriptor (POSIX) or HANDLE (Windows); -1 when closed
    // The directories held open for the edit, the last the one that holds
    // the file. POSIX: that one alone, through which every later step goes
    // (openat, renameat, unlinkat, fsync), never a path again. Windows: every
    // one from the volume's root down, held without delete sharing, so that
    // no one can rename or remove one while the edit holds them and the
    // file's own name leads where it led.
    std::vector<std::intptr_t> directories;
    bool readOnly = false;    // no one may write it: no write bit in its mode, or the read-only
                              // attribute
    bool permitted = true;    // this user may write it, or (read-only) lift the protection for
                              // a forced write: root or the owner. False: permission denied
    std::uint64_t links = 1;  // the names the file has (hard links)
    WriteBarrier barrier = WriteBarrier::kNone;
    std::string mountPoint;  // kReadOnlyFileSystem: where its file system is mounted; empty if unknown
    PathHazard hazard;       // the first thing on the way to it that others control (POSIX)
    // POSIX: the lock of the replacement that took the file's place, held
    // until the target is closed. Another editor that passed the same
    // reader's lock over may exchange its own replacement in meanwhile, which
    // puts this one under that editor's replacement's name until it puts it
    // back: held, it is never taken there for a killed set's leftover
    // (PlatformLeftoverReplacements) and removed. Set by
    // PlatformReplaceEditTarget, whose target is otherwise read only.
    mutable std::intptr_t replacementLock = -1;
};

// Opens the file `path` names, following symbolic links, for reading, and
// the directory that holds it. POSIX: the path is resolved once, a name at
// a time from the directory before, and every directory passed and link
// followed is judged for `hazard`.
bool PlatformOpenEditTarget(const char* path, EditTarget* target, SystemFailure* failure);

enum class LockAttempt {
    kLocked,
    kHeld,    // another editor holds the lock
    kFailed,  // `failure`
};

// Tries the editors' advisory lock on the file itself (no lock file) once,
// without waiting. The lock ends with PlatformCloseEditTarget or with the
// process; readers of the file never wait for it. The caller makes sure
// afterwards that the name still leads to the locked file
// (PlatformEditTargetStillNamed): an editor before may have put a replacement
// in its place.
LockAttempt PlatformTryLockEditTarget(const EditTarget& target, SystemFailure* failure);

// Whether a process may write a file, or (its owner) make it writable.
enum class WriteVerdict { kUnknown, kMayWrite, kMayNotWrite };

// A process that holds a lock, as far as the system tells.
struct LockHolder {
    long process = 0;        // its process ID; 0: the system does not tell
    std::string program;     // its program's name; empty where unknown
    std::int64_t user = -1;  // the user it is judged as (below); -1 where unknown
    std::string userName;    // that user's name, where the system has one
    // Whether it may write the file: only a writer's lock holds an edit up.
    WriteVerdict mayWrite = WriteVerdict::kUnknown;
};

// Who holds a lock and whether it may hold an edit up.
struct LockHolders {
    // kMayNotWrite only where every holder was found and none may write.
    WriteVerdict mayWrite = WriteVerdict::kUnknown;
    // kMayWrite: the first writer found; kMayNotWrite: every holder, each
    // process once; kUnknown: the holder that could not be judged, where
    // there is one the system names, else none.
    std::vector<LockHolder> holders;
};

// Who holds the editors' lock on the target. On Linux the lock belongs to
// the open file it was taken through, and every process with a descriptor
// of that open file holds it (/proc/PID/fdinfo): the process that took it
// may have ended, or run another program since. Each holder is judged:
// one with a descriptor open for writing may write; one with descriptors
// open for reading only by its user, groups and capabilities now
// (/proc/PID/status) against the file's mode and access control list,
// except that a program that raised its privileges as it started (a
// set-user-ID program) is judged as the user who started it. A lock held
// through no descriptor this process may look into (another user's, where
// this is not root; another PID namespace) keeps the verdict unknown, as
// on Windows, where the system tells nothing.
LockHolders PlatformEditLockHolders(const EditTarget& target);

// Reads up to `size` bytes of the file at `offset` through the open handle.
// Returns the count read, 0 at the end of the file, or -1 with the failure.
long PlatformReadEditTargetAt(const EditTarget& target, std::uint64_t offset, char* buffer, std::size_t size,
                              SystemFailure* failure);

// True while the target's name in its directory still leads to the open
// file: an editor that does not lock may have put a replacement in its place.
bool PlatformEditTargetStillNamed(const EditTarget& target);

void PlatformCloseEditTarget(EditTarget* target);

enum class ReplaceCheck {
    kReplaceable,
    kInUse,   // running programs hold the file open, which forbids replacing it (Windows)
    kFailed,  // it may not be replaced: `failure`
};

// Asks the system, without changing anything, whether the target may be
// replaced now.
ReplaceCheck PlatformCheckReplaceable(const EditTarget& target, SystemFailure* failure);

// Hands out the bytes of a replacement piece by piece: up to `size` of them
// into `buffer`. Their count, 0 at the end, or -1 with the failure.
using ReplacementSource = std::function<long(char* buffer, std::size_t size, SystemFailure* failure)>;

// Why no replacement could be made as the target is, where a write into the
// target itself keeps the target as it is instead.
enum class ReplacementBlock {
    kNone,
    kOwnerNotKept,          // this user cannot give a replacement the target's owner and group
    kDirectoryNotWritable,  // the target's directory takes no replacement from this user
};

// A replacement beside the target, on the disk but not yet in its place.
struct Replacement {
    std::string name;  // its name in the target's directory
    std::string path;  // its whole path, for messages
    // POSIX: a descriptor of it that holds a lock on it until it takes the
    // target's place or is removed, so that no set takes it for a leftover
    // (PlatformLeftoverReplacements); -1 when none.
    std::intptr_t lock = -1;
    ReplacementBlock blocked = ReplacementBlock::kNone;  // PlatformWriteReplacement failed for this reason
    // Given to PlatformWriteReplacement: the replacement's length less the
    // target's. Then the file system must have room for the replacement beside
    // the target (the target's allocated bytes and this many more), checked
    // before its first byte is written, once it is known that a replacement
    // can be made as the target is (a failure kNoRoom where it lacks). None:
    // no room is checked.
    std::optional<std::int64_t> growth;
};

// Writes what `source` hands out to a replacement in the target's directory,
// a buffer at a time (POSIX: a block of the file system's that holds only
// zero bytes is left a hole, so that a sparse file stays sparse), with the target's owner, group, mode and extended
// attributes (an access control list among them) on POSIX, and has it on
// the disk before it returns. Until PlatformReplaceEditTarget or
// PlatformRemoveReplacement, an interrupt or termination of the process
// removes the replacement first. False when it cannot, an attribute that the
// replacement cannot take and a failure of `source` among the reasons: then
// nothing is left beside the target. Where the replacement cannot be created
// for want of permission, or cannot be given the target's owner and group
// (both found before a byte is written), `replacement->blocked` says so.
bool PlatformWriteReplacement(const EditTarget& target, const ReplacementSource& source, Replacement* replacement,
                              SystemFailure* failure);

enum class ReplaceResult {
    kReplaced,    // the replacement took the target's place, and that is on the disk
    kInUse,       // running programs hold the target open, which forbids the replace (Windows)
    kFailed,      // the target is as it was
    kUnflushed,   // the replacement took the target's place, but that may not be on the disk
    kChanged,     // another editor put its own file in the target's place meanwhile: that stays, and the
                  // replacement is gone (POSIX)
    kLeftBeside,  // the target is gone and the replacement could not take its place: it stays under
                  // its own name, the only copy of the new bytes (Windows)
};

// Puts the replacement in the target's place in one step: a reader sees the
// old file whole or the new one whole. Owner, group, mode and extended
// attributes (POSIX), or attributes and security (Windows), stay the
// target's; a read-only target stays read-only. The replacement is gone
// unless the result is kReplaced (then it is the file) or kLeftBeside.
ReplaceResult PlatformReplaceEditTarget(const EditTarget& target, Replacement* replacement, SystemFailure* failure);

// Removes a replacement that is not going to be used.
void PlatformRemoveReplacement(const EditTarget& target, Replacement* replacement);

// The replacements that sets killed before they ended left beside the
// target: files under the names CreateReplacement gives, regular and of
// one name (on POSIX belonging to the target's owner or this user), that no
// writer holds. A live writer holds a lock on its own replacement (POSIX;
// on Windows it holds it open without sharing), so one this process can
// lock has none; the name alone never decides. With `remove` they are
// removed (POSIX: found, examined and removed through the directory the
// target holds, no link followed), and those removed are given; without,
// those found. Their whole paths.
std::vector<std::string> PlatformLeftoverReplacements(const EditTarget& target, bool remove);

// The same beside the file `path` leads to (a symbolic link followed), for
// a reader: nothing is removed.
std::vector<std::string> PlatformFindLeftoverReplacements(const char* path);

enum class InPlaceResult {
    kWritten,      // written and flushed; with `tryOnly`: it could be
    kRangeLocked,  // another program holds a byte-range lock on the range: nothing written
    kTooFar,       // PlatformRewriteInPlace: more than kInPlaceMoveLimit bytes from the change to the end would
                   // move: nothing written
    kFailed,       // `failure`; the range may hold the new bytes or the old
};

// The most bytes, from a change of another length to the file's end, that a
// write in place holds in memory and moves at once. Configuration files
// are a few kilobytes.
constexpr std::uint64_t kInPlaceMoveLimit = std::uint64_t{1} << 20;

// Writes `bytes` into the target at `offset`, a range of the same length as
// what it replaces: one write under a byte-range lock on that range, taken
// without waiting, then flushed to the disk. For files that running
// programs hold open. With `tryOnly` it opens the file and takes and gives
// back the lock, and writes nothing.
InPlaceResult PlatformWriteInPlace(const EditTarget& target, std::uint64_t offset, std::string_view bytes, bool tryOnly,
                                   SystemFailure* failure);

// Writes a change of any length into the target itself, for a target that
// no replacement could take the place of as it is (ReplacementBlock): the
// `oldLength` bytes at `offset` become `bytes`, the bytes after them move
// to follow them, and the file ends where they end. A change of the same
// length is one write of its bytes. Another length holds the bytes from
// `offset` to the end in memory (kTooFar, nothing written, past
// kInPlaceMoveLimit), reserves the disk's room for a longer file first (a
// full disk fails there, nothing written), then writes the change and the
// moved rest in one write and sets the length. Where a step fails, the old
// bytes and length are written back: the file holds the old bytes unless
// that failed too. Then everything written and the file's length are
// flushed to the disk. The file is opened anew for writing through the
// target's directory and must be the target's file. Interrupts (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT; Ctrl+C) that arrive meanwhile are held: on
// POSIX, once PlatformHoldInterruptsAfterChanges was called, until
// PlatformReleaseHeldInterrupts, so that the caller reports what the file
// holds first; else until it is done. On Windows a byte-range lock on
// everything from `offset` on is held meanwhile, taken without waiting
// (kRangeLocked when another holds part of it): readers of those bytes wait
// (the launcher tries again). With `tryOnly` it opens the file for writing,
// takes and gives back that lock, and checks the bound and the disk's room
// for the growth; it writes nothing.
InPlaceResult PlatformRewriteInPlace(const EditTarget& target, std::uint64_t offset, std::uint64_t oldLength,
                                     std::string_view bytes, bool tryOnly, SystemFailure* failure);

// Whether this process sees every extended attribute a file may have, and
// so can give a replacement all of them: on Linux trusted.* ones are listed
// only to a process with CAP_SYS_ADMIN, and a replacement made by another
// lacks them unseen. Windows: its replace carries everything.
bool PlatformSeesEveryAttribute();

// From now on an interrupt (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that arrives
// while the file changes (a write in place, the replace of the file) is
// held until PlatformReleaseHeldInterrupts: the program reports what the
// file holds, then ends by it. For a program, not a library: the held
// signals stay blocked meanwhile. Windows notes Ctrl+C its own way: nothing
// to do there.
void PlatformHoldInterruptsAfterChanges();

// Lets the interrupts held since a change arrive: one that came ends the
// process now, by its own action. Nothing where none are held.
void PlatformReleaseHeldInterrupts();
