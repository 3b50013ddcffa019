#include <fcntl.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/files/in_place_rewrite.h"
#include "platform/files/kernel_files_posix.h"
#include "platform/files/path_trust_posix.h"
#include "platform/files/path_walk_posix.h"
#include "platform/files/platform_files.h"
#include "platform/files/replacement_cleanup_posix.h"
#include "platform/files/replacement_file.h"
#include "platform/text/system_message.h"

namespace {

// "no space left on device": the system's text, as part of a sentence.
std::string ErrorText(int error) { return SystemMessageInSentence(std::strerror(error)); }

SystemFailure ErrorFailure(SystemStep step, int error, std::string subject = {}) {
    return StepFailure(step, ErrorText(error), std::move(subject));
}

// A write refused past this process's file-size limit (ulimit -f) tells
// so: the system's message alone does not say which limit.
SystemFailure WriteFailure(SystemStep step, int error) {
    SystemFailure failure = ErrorFailure(step, error);
    if (error == EFBIG) failure.cause = SystemCause::kFileSizeLimit;
    return failure;
}

int Descriptor(const EditTarget& target) { return static_cast<int>(target.handle); }

int DirectoryOf(const EditTarget& target) { return static_cast<int>(target.directories.back()); }

std::string TextDirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Up to `size` bytes of `file` from `offset`: their count, 0 at the end,
// or -1 with the failure.
long ReadFileAt(int file, std::uint64_t offset, char* buffer, std::size_t size, SystemFailure* failure) {
    for (;;) {
        const ssize_t count = pread(file, buffer, size, static_cast<off_t>(offset));
        if (count >= 0) return count;
        if (errno != EINTR) {
            *failure = ErrorFailure(SystemStep::kRead, errno);
            return -1;
        }
    }
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool HasWriteBit(const struct stat& status) { return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// Protected by its mode, which a forced write lifts for the write alone: no
// write bit at all, or for its owner (whom an access control list cannot
// grant more than the owner's bits) none for the owner. Root may write any
// file, so for root the mode tells whether the file is meant to be written.
bool IsReadOnly(const struct stat& status) {
    const uid_t user = geteuid();
    if (user != 0 && user == status.st_uid) return (status.st_mode & S_IWUSR) == 0;
    return !HasWriteBit(status);
}

// Root and the owner may change the mode, so a forced write is theirs to
// make; anyone else needs write permission, which the mode bits and an
// access control list grant.
bool WritePermitted(int directory, const std::string& name, const struct stat& status) {
    const uid_t user = geteuid();
    if (user == 0 || user == status.st_uid) return true;
    return faccessat(directory, name.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

// A field of /proc/self/mountinfo as the kernel wrote it: blanks, tabs,
// line feeds and backslashes as three octal digits after a backslash.
std::string UnescapedMountField(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool octal =
            field[i] == '\\' && i + 3 < field.size() && field.find_first_not_of("01234567", i + 1) >= i + 4;
        if (octal) {
            text += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Where the file system that holds `file` is mounted, from its mount's
// number; empty where the system does not tell (Linux before 5.8).
std::string MountPointOf([[maybe_unused]] int file) {
#if defined(__linux__) && defined(STATX_MNT_ID)
    struct statx status;
    if (statx(file, "", AT_EMPTY_PATH, STATX_MNT_ID, &status) != 0 || (status.stx_mask & STATX_MNT_ID) == 0) {
        return "";
    }
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::uint64_t id = 0;
        std::string parent;
        std::string device;
        std::string root;
        std::string point;
        if (fields >> id >> parent >> device >> root >> point && id == status.stx_mnt_id) {
            return UnescapedMountField(point);
        }
    }
#endif
    return "";
}

// The attribute or mount that keeps even root from changing the file.
WriteBarrier WriteBarrierOf([[maybe_unused]] int file) {
#ifdef __linux__
    // The kernel reads and writes an int, whatever the request's type says.
    int flags = 0;
    if (ioctl(file, FS_IOC_GETFLAGS, &flags) == 0) {
        if ((flags & FS_IMMUTABLE_FL) != 0) return WriteBarrier::kImmutable;
        if ((flags & FS_APPEND_FL) != 0) return WriteBarrier::kAppendOnly;
    }
#endif
    struct statvfs system;
    if (fstatvfs(file, &system) == 0 && (system.f_flag & ST_RDONLY) != 0) return WriteBarrier::kReadOnlyFileSystem;
    return WriteBarrier::kNone;
}

bool WriteAll(int file, std::string_view bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t count = write(file, next, left);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            if (count == 0) errno = EIO;
            return false;
        }
        next += count;
        left -= static_cast<std::size_t>(count);
    }
    return true;
}

// The extended attributes of a file: their names, from the list of
// zero-terminated names flistxattr gives. A file system without them has
// none.
bool AttributeNames(int file, std::vector<std::string>* names) {
    names->clear();
    for (;;) {
        const ssize_t size = flistxattr(file, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t length = size == 0 ? 0 : flistxattr(file, list.data(), list.size());
        if (length < 0 && errno == ERANGE) continue;  // an attribute came meanwhile
        if (length < 0) return false;
        list.resize(static_cast<std::size_t>(length));
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t end = list.find('\0', at);
            names->push_back(list.substr(at, end - at));
            at = end == std::string::npos ? list.size() : end + 1;
        }
        return true;
    }
}

// False with errno; ENODATA: the file has no such attribute.
bool AttributeValue(int file, const std::string& name, std::string* value) {
    for (;;) {
        const ssize_t size = fgetxattr(file, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        value->assign(static_cast<std::size_t>(size), '\0');
        const ssize_t length = size == 0 ? 0 : fgetxattr(file, name.c_str(), value->data(), value->size());
        if (length < 0 && errno == ERANGE) continue;
        if (length < 0) return false;
        value->resize(static_cast<std::size_t>(length));
        return true;
    }
}

// Gives the replacement the model's extended attributes, and no others: a
// default access control list of the directory, which a replacement inherits,
// would otherwise stand in for the file's own (or its absence). An
// attribute the replacement holds already with the same value (a security
// label the system gave it) is left as it is. Only the attributes this
// process may list are seen: trusted.* ones only by root.
bool TakeAttributes(int model, int file, SystemFailure* failure) {
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!AttributeNames(model, &wanted)) {
        *failure = ErrorFailure(SystemStep::kListAttributes, errno);
        return false;
    }
    if (!AttributeNames(file, &present)) {
        *failure = ErrorFailure(SystemStep::kListReplacementAttributes, errno);
        return false;
    }
    for (const std::string& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) continue;
        if (fremovexattr(file, name.c_str()) != 0 && errno != ENODATA) {
            *failure = ErrorFailure(SystemStep::kRemoveAttribute, errno, name);
            return false;
        }
    }
    std::string value;
    std::string own;
    for (const std::string& name : wanted) {
        if (!AttributeValue(model, name, &value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            *failure = ErrorFailure(SystemStep::kReadAttribute, errno, name);
            return false;
        }
        if (AttributeValue(file, name, &own) && own == value) continue;
        if (fsetxattr(file, name.c_str(), value.data(), value.size(), 0) != 0) {
            *failure = ErrorFailure(SystemStep::kGiveAttribute, errno, name);
            return false;
        }
    }
    return true;
}

// The model's owner and group for the replacement; false with errno and the
// failure when this process may not give them.
bool TakeOwner(int file, const struct stat& status, SystemFailure* failure) {
    struct stat own;
    if (fstat(file, &own) != 0) {
        *failure = ErrorFailure(SystemStep::kWriteReplacement, errno);
        return false;
    }
    if ((own.st_uid != status.st_uid || own.st_gid != status.st_gid) &&
        fchown(file, status.st_uid, status.st_gid) != 0) {
        const int error = errno;
        *failure = ErrorFailure(SystemStep::kGiveOwner, error);
        failure->user = status.st_uid;
        failure->group = status.st_gid;
        errno = error;
        return false;
    }
    return true;
}

// Owner and group first: a change of owner clears the set-user-ID and
// set-group-ID bits (and a capability attribute), which come after it. The
// mode last: it sets the access control list's mask from the group bits,
// which are the mask of the model's list, and setting an access control
// list may have cleared the set-group-ID bit.
bool TakeOwnerAttributesAndMode(int model, int file, const struct stat& status, SystemFailure* failure) {
    if (!TakeOwner(file, status, failure)) return false;
    if (!TakeAttributes(model, file, failure)) return false;
    if (fchmod(file, status.st_mode & 07777) != 0) {
        *failure = ErrorFailure(SystemStep::kGiveMode, errno);
        return false;
    }
    return true;
}

SystemFailure CreateFailure(int error, const std::string& directory) {
    SystemStep step = SystemStep::kCreateReplacement;
    if (error == EACCES || error == EPERM) step = SystemStep::kCreateNotPermitted;
    if (error == EROFS) step = SystemStep::kCreateReadOnlyVolume;
    return ErrorFailure(step, error, directory);
}

// Its lock ends once it is gone, or is the target.
void ReleaseLock(Replacement* replacement) {
    if (replacement->lock >= 0) close(static_cast<int>(replacement->lock));
    replacement->lock = -1;
}

void Remove(const EditTarget& target, Replacement* replacement) {
    sigset_t previous;
    BlockCleanupSignals(&previous);
    unlinkat(DirectoryOf(target), replacement->name.c_str(), 0);
    ForgetReplacementFile();
    RestoreCleanupSignals(&previous);
    ReleaseLock(replacement);
}

bool AllZero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

// Writes a replacement so that it takes no more room than its bytes need: a
// block of the file system's (st_blksize) that holds only zero bytes is
// passed over with lseek, which leaves a hole, and the file is given its
// whole length at the end. A sparse file's holes read as zero bytes, so
// they stay holes, wherever a change before them moves them to: the
// blocks are the replacement's, gathered from the pieces the source hands
// out whatever their size, not the old file's. A block of zero bytes the
// old file had on the disk becomes a hole too, which reads the same. A
// file system without holes writes the zero bytes itself.
class SparseWriter {
public:
    explicit SparseWriter(int file) : file_(file) {
        struct stat status;
        if (fstat(file, &status) == 0 && status.st_blksize > 0) block_ = static_cast<std::size_t>(status.st_blksize);
    }

    bool Write(std::string_view bytes) {
        // A block begun by the pieces before is filled first.
        if (!pending_.empty()) {
            const std::size_t taken = std::min(bytes.size(), block_ - pending_.size());
            pending_.append(bytes.substr(0, taken));
            bytes.remove_prefix(taken);
            if (pending_.size() < block_) return true;
            if (!Block(pending_)) return false;
            pending_.clear();
        }
        // Whole blocks straight from the piece, a run of data in one write.
        while (bytes.size() >= block_) {
            std::size_t run = 0;
            while (run + block_ <= bytes.size() && !AllZero(bytes.substr(run, block_))) run += block_;
            if (run == 0) run = block_;
            if (!Block(bytes.substr(0, run))) return false;
            bytes.remove_prefix(run);
        }
        pending_.assign(bytes);
        return true;
    }

    // The last bytes, and the whole length, the holes at the end included.
    bool Finish() {
        if (!Block(pending_)) return false;
        pending_.clear();
        if (skipped_ == 0) return true;
        int done;
        while ((done = ftruncate(file_, static_cast<off_t>(length_))) != 0 && errno == EINTR) {}
        return done == 0;
    }

private:
    // Whole blocks of data, one block of zero bytes, or the last bytes.
    bool Block(std::string_view bytes) {
        if (AllZero(bytes)) {
            length_ += bytes.size();
            if (!bytes.empty()) ++skipped_;
            return true;
        }
        // Past the blocks passed over before.
        if (skipped_ > 0 && lseek(file_, static_cast<off_t>(length_), SEEK_SET) < 0) return false;
        skipped_ = 0;
        if (!WriteAll(file_, bytes)) return false;
        length_ += bytes.size();
        return true;
    }

    int file_;
    std::size_t block_ = 4096;
    std::string pending_;        // the start of a block, held until it is whole or the file ends
    std::uint64_t length_ = 0;   // the bytes written or passed over
    std::uint64_t skipped_ = 0;  // the blocks passed over since the last write
};

// Writes what `source` hands out; false with the failure, which is the
// source's own where it failed.
bool WriteFrom(int file, const ReplacementSource& source, SystemFailure* failure) {
    SparseWriter writer(file);
    if (!CopyToReplacement(
            source,
            [&writer](std::string_view bytes, SystemFailure* why) {
                if (writer.Write(bytes)) return true;
                *why = WriteFailure(SystemStep::kWriteReplacement, errno);
                return false;
            },
            failure)) {
        return false;
    }
    if (writer.Finish()) return true;
    *failure = WriteFailure(SystemStep::kWriteReplacement, errno);
    return false;
}

// The rename is on the disk once the directory is.
bool FlushDirectory(const EditTarget& target, SystemFailure* failure) {
    const bool flushed = fsync(DirectoryOf(target)) == 0 || errno == EINVAL;
    if (!flushed) *failure = ErrorFailure(SystemStep::kFlushDirectory, errno, TextDirectoryOf(target.path));
    return flushed;
}

}  // namespace

CreateOutcome SystemCreateReplacement(const EditTarget& target, const Replacement& replacement, std::intptr_t* handle,
                                      SystemFailure* failure) {
    // Created and registered for removal as one step for the signals.
    sigset_t previous;
    BlockCleanupSignals(&previous);
    // O_NOFOLLOW: no link of the name is followed, wherever it would lead.
    const int file = openat(DirectoryOf(target), replacement.name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const int error = errno;
    if (file >= 0) RegisterReplacementFile(DirectoryOf(target), replacement.name.c_str());
    RestoreCleanupSignals(&previous);
    *handle = file;
    if (file < 0 && error == EEXIST) return CreateOutcome::kNameTaken;
    if (file < 0) {
        *failure = CreateFailure(error, TextDirectoryOf(target.path));
        return error == EACCES || error == EPERM ? CreateOutcome::kNotPermitted : CreateOutcome::kFailed;
    }
    // The writer's lock on its replacement, held while it lives: a set that
    // finds the file unlocked takes it for one a killed set left. Such a
    // set, or check, may have locked it in the moment since the create: the
    // lock is waited for (they hold it for an instant), and a set that
    // removed the file meanwhile has taken the name, so another is tried.
    // A file system without such locks leaves the file unlocked, and no set
    // can then lock it either.
    while (flock(file, LOCK_EX) != 0 && errno == EINTR) {}
    struct stat named;
    struct stat created;
    if (fstatat(DirectoryOf(target), replacement.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        fstat(file, &created) == 0 && SameFile(named, created)) {
        return CreateOutcome::kCreated;
    }
    BlockCleanupSignals(&previous);
    ForgetReplacementFile();
    RestoreCleanupSignals(&previous);
    close(file);
    *handle = -1;
    return CreateOutcome::kNameTaken;
}

bool PlatformOpenEditTarget(const char* path, EditTarget* target, SystemFailure* failure) {
    WalkedPath walked;
    if (!WalkToFile(path, &walked)) {
        *failure = ErrorFailure(SystemStep::kOpen, errno);
        return false;
    }
    // Only a regular file is opened: what the name is was seen without an
    // open, which on a device may act. O_NONBLOCK: a FIFO put under the
    // name meanwhile must not keep the open waiting; O_NOFOLLOW: nor may a
    // link put there lead elsewhere.
    int file = -1;
    struct stat status;
    const bool opened = S_ISREG(walked.mode) &&
                        (file = openat(walked.directory, walked.name.c_str(),
                                       O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY)) >= 0 &&
                        fstat(file, &status) == 0;
    if (!opened && S_ISREG(walked.mode)) {
        *failure = ErrorFailure(SystemStep::kOpen, errno);
    } else if (!opened || !S_ISREG(status.st_mode) || IsKernelFile(file)) {
        *failure = StepFailure(SystemStep::kNotRegularFile);
    } else {
        target->path = walked.path;
        target->name = walked.name;
        target->handle = file;
        target->directories = {walked.directory};
        target->readOnly = IsReadOnly(status);
        target->permitted = WritePermitted(walked.directory, walked.name, status);
        target->links = status.st_nlink;
        target->barrier = WriteBarrierOf(file);
        if (target->barrier == WriteBarrier::kReadOnlyFileSystem) target->mountPoint = MountPointOf(file);
        target->hazard = FirstPathHazard(walked.way, status.st_uid, walked.path, OwnWayTrust());
        return true;
    }
    if (file >= 0) close(file);
    close(walked.directory);
    return false;
}

LockAttempt PlatformTryLockEditTarget(const EditTarget& target, SystemFailure* failure) {
    int locked;
    while ((locked = flock(Descriptor(target), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (locked == 0) return LockAttempt::kLocked;
    if (errno == EWOULDBLOCK) return LockAttempt::kHeld;
    *failure = ErrorFailure(SystemStep::kLock, errno);
    return LockAttempt::kFailed;
}

long PlatformReadEditTargetAt(const EditTarget& target, std::uint64_t offset, char* buffer, std::size_t size,
                              SystemFailure* failure) {
    return ReadFileAt(Descriptor(target), offset, buffer, size, failure);
}

bool PlatformEditTargetStillNamed(const EditTarget& target) {
    struct stat named;
    struct stat open;
    return fstatat(DirectoryOf(target), target.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(Descriptor(target), &open) == 0 && SameFile(named, open);
}

void PlatformCloseEditTarget(EditTarget* target) {
    if (target->handle >= 0) close(Descriptor(*target));
    if (target->replacementLock >= 0) close(static_cast<int>(target->replacementLock));
    target->replacementLock = -1;
    for (const std::intptr_t directory : target->directories) close(static_cast<int>(directory));
    target->handle = -1;
    target->directories.clear();
}

bool SystemCheckRoom(const EditTarget& target, std::int64_t growth, SystemFailure* failure) {
    struct stat status;
    struct statvfs system;
    if (fstat(Descriptor(target), &status) != 0 || fstatvfs(Descriptor(target), &system) != 0) return true;
    // Some file systems (network ones among them) tell no room at all.
    if (system.f_blocks == 0) return true;
    const std::uint64_t allocated = static_cast<std::uint64_t>(status.st_blocks) * 512;
    const std::uint64_t needed = growth >= 0
                                     ? allocated + static_cast<std::uint64_t>(growth)
                                     : allocated - std::min(allocated, static_cast<std::uint64_t>(-(growth + 1)) + 1);
    const std::uint64_t unit = system.f_frsize > 0 ? system.f_frsize : system.f_bsize;
    const std::uint64_t available = static_cast<std::uint64_t>(system.f_bavail) * unit;
    if (needed <= available) return true;
    *failure = ErrorFailure(SystemStep::kNoRoom, ENOSPC);
    failure->needed = needed;
    failure->available = available;
    return false;
}

// A rename replaces a file that others hold open.
ReplaceCheck PlatformCheckReplaceable(const EditTarget&, SystemFailure*) { return ReplaceCheck::kReplaceable; }

bool PlatformWriteReplacement(const EditTarget& target, const ReplacementSource& source, Replacement* replacement,
                              SystemFailure* failure) {
    struct stat model;
    if (fstat(Descriptor(target), &model) != 0) {
        *failure = ErrorFailure(SystemStep::kExamine, errno);
        return false;
    }
    const auto file = static_cast<int>(CreateReplacement(target, replacement, failure));
    if (file < 0) return false;
    // The lock goes on through this descriptor once `file` is closed, which
    // tells of a failed write.
    replacement->lock = fcntl(file, F_DUPFD_CLOEXEC, 0);
    if (replacement->lock < 0) {
        *failure = WriteFailure(SystemStep::kWriteReplacement, errno);
        close(file);
        Remove(target, replacement);
        return false;
    }
    // Owner and group before the first byte: where this user cannot give
    // them, the target is written in place instead, and nothing was copied
    // in vain.
    if (!TakeOwner(file, model, failure)) {
        if (errno == EPERM) replacement->blocked = ReplacementBlock::kOwnerNotKept;
        close(file);
        Remove(target, replacement);
        return false;
    }
    if (replacement->growth && !SystemCheckRoom(target, *replacement->growth, failure)) {
        close(file);
        Remove(target, replacement);
        return false;
    }
    // Past the file-size limit a write fails with EFBIG instead of the
    // process being killed without a word.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous;
    sigaction(SIGXFSZ, &ignore, &previous);
    bool done = WriteFrom(file, source, failure);
    sigaction(SIGXFSZ, &previous, nullptr);
    done = done && TakeOwnerAttributesAndMode(Descriptor(target), file, model, failure);
    if (done && fsync(file) != 0) {
        *failure = WriteFailure(SystemStep::kWriteReplacement, errno);
        done = false;
    }
    if (close(file) != 0 && done) {
        *failure = WriteFailure(SystemStep::kWriteReplacement, errno);
        done = false;
    }
    if (!done) Remove(target, replacement);
    return done;
}

namespace {

// Whether the file `name` in `directory` is the one open as `file`.
bool Names(int directory, const std::string& name, int file) {
    struct stat named;
    struct stat open;
    return fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(file, &open) == 0 &&
           SameFile(named, open);
}

enum class Exchange {
    kExchanged,    // the name holds the replacement; the replacement's name the old file
    kNotPlanned,   // another file came out, and is back in the name; the replacement's name holds this one's
    kUnsupported,  // no exchange on this file system: nothing changed
    kFailed,       // nothing changed: `error`
    kStuck,        // the name holds this replacement, and its name the file that came out, which could
                   // not be put back: `error`
};

// The replacement and the target exchange names in one step; then the
// file that came out must be the one planned on, the target. Another
// editor that passed the same reader's lock over may have put its own in
// the name meanwhile: that one is put back, and this edit is refused, so
// that neither change is lost. Until then a reader may have seen this
// replacement for an instant, as it would have after a rename.
Exchange ExchangeWithTarget(const EditTarget& target, const Replacement& replacement, int* error) {
    const int directory = DirectoryOf(target);
    const auto exchange = [&] {
        return renameat2(directory, replacement.name.c_str(), directory, target.name.c_str(), RENAME_EXCHANGE) == 0;
    };
    if (!exchange()) {
        *error = errno;
        // File systems without the exchange (NFS, some FUSE ones, kernels
        // before 3.15) refuse it without a change.
        const bool unsupported = *error == EINVAL || *error == ENOSYS || *error == ENOTSUP || *error == EOPNOTSUPP;
        return unsupported ? Exchange::kUnsupported : Exchange::kFailed;
    }
    if (Names(directory, replacement.name, Descriptor(target))) return Exchange::kExchanged;
    if (!exchange()) {
        *error = errno;
        return Exchange::kStuck;
    }
    return Exchange::kNotPlanned;
}

}  // namespace

ReplaceResult PlatformReplaceEditTarget(const EditTarget& target, Replacement* replacement, SystemFailure* failure) {
    sigset_t previous;
    BlockCleanupSignals(&previous);
    int error = 0;
    Exchange exchange = ExchangeWithTarget(target, *replacement, &error);
    bool renamedOnly = false;
    if (exchange == Exchange::kUnsupported) {
        // The edit checked the file just before; where the system has no
        // exchange, a rename is the step left.
        const bool renamed =
            renameat(DirectoryOf(target), replacement->name.c_str(), DirectoryOf(target), target.name.c_str()) == 0;
        error = errno;
        exchange = renamed ? Exchange::kExchanged : Exchange::kFailed;
        renamedOnly = renamed;
    }
    // Under the replacement's name now: the old file, this replacement, or
    // (stuck) another editor's file, which is kept, the only copy of its
    // change. After a rename, nothing.
    if (exchange != Exchange::kStuck && !renamedOnly) unlinkat(DirectoryOf(target), replacement->name.c_str(), 0);
    ForgetReplacementFile();
    HoldOrRestoreCleanupSignals(&previous);
    if (exchange == Exchange::kExchanged) {
        // The replacement is the file now; its lock goes on with the target.
        target.replacementLock = replacement->lock;
        replacement->lock = -1;
    }
    ReleaseLock(replacement);
    switch (exchange) {
        case Exchange::kExchanged: break;
        case Exchange::kNotPlanned: return ReplaceResult::kChanged;
        case Exchange::kUnsupported:
        case Exchange::kFailed:
        case Exchange::kStuck: *failure = ErrorFailure(SystemStep::kReplace, error); return ReplaceResult::kFailed;
    }
    if (!FlushDirectory(target, failure)) {
        return ReplaceResult::kUnflushed;
    }
    return ReplaceResult::kReplaced;
}

void PlatformRemoveReplacement(const EditTarget& target, Replacement* replacement) { Remove(target, replacement); }

namespace {

// The target opened anew for a write in place.
class PosixInPlaceFile final : public InPlaceFile {
public:
    explicit PosixInPlaceFile(int file) : file_(file) {}

    long ReadAt(std::uint64_t offset, char* buffer, std::size_t size, SystemFailure* failure) override {
        return ReadFileAt(file_, offset, buffer, size, failure);
    }

    bool WriteAt(std::uint64_t offset, std::string_view bytes, SystemFailure* failure) override {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t count =
                pwrite(file_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                *failure = WriteFailure(SystemStep::kWriteInPlace, count == 0 ? EIO : errno);
                return false;
            }
            done += static_cast<std::size_t>(count);
        }
        return true;
    }

    bool Length(std::uint64_t* length, SystemFailure* failure) override {
        struct stat status;
        if (fstat(file_, &status) != 0) {
            *failure = ErrorFailure(SystemStep::kExamine, errno);
            return false;
        }
        *length = static_cast<std::uint64_t>(status.st_size);
        return true;
    }

    bool SetLength(std::uint64_t length, SystemFailure* failure) override {
        int done;
        while ((done = ftruncate(file_, static_cast<off_t>(length))) != 0 && errno == EINTR) {}
        if (done != 0) *failure = ErrorFailure(SystemStep::kSetLength, errno);
        return done == 0;
    }

    bool Reserve(std::uint64_t length, std::uint64_t newLength, SystemFailure* failure) override {
#ifdef __linux__
        // The blocks alone: a reader meanwhile still sees the old length.
        int done;
        while ((done = fallocate(file_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(length),
                                 static_cast<off_t>(newLength - length))) != 0 &&
               errno == EINTR) {}
        if (done == 0) return true;
        // A file system that takes nothing ahead: the one write finds out,
        // and a full disk there puts the old bytes back.
        if (errno == EOPNOTSUPP || errno == ENOSYS) return true;
        *failure = WriteFailure(SystemStep::kReserve, errno);
        return false;
#else
        (void)length;
        (void)newLength;
        (void)failure;
        return true;
#endif
    }

    bool HasRoom(std::uint64_t length, std::uint64_t newLength, SystemFailure* failure) override {
        struct statvfs disk;
        if (fstatvfs(file_, &disk) != 0 || disk.f_frsize == 0) return true;
        const std::uint64_t block = disk.f_frsize;
        const std::uint64_t blocks = (newLength + block - 1) / block - (length + block - 1) / block;
        // Root may use the blocks kept for it; others may not.
        const std::uint64_t free = geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
        if (blocks <= free) return true;
        *failure = ErrorFailure(SystemStep::kReserve, ENOSPC);
        return false;
    }

private:
    int file_;
};

}  // namespace

InPlaceResult PlatformRewriteInPlace(const EditTarget& target, std::uint64_t offset, std::uint64_t oldLength,
                                     std::string_view bytes, bool tryOnly, SystemFailure* failure) {
    // No signal stops it halfway: the bytes after the change may be moving.
    // Past the file-size limit a write fails with EFBIG instead of the
    // process being killed.
    sigset_t previous;
    BlockCleanupSignals(&previous);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previousFileSize;
    sigaction(SIGXFSZ, &ignore, &previousFileSize);
    InPlaceResult result = InPlaceResult::kFailed;
    const int file =
        openat(DirectoryOf(target), target.name.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
    struct stat opened;
    struct stat edited;
    if (file < 0) {
        *failure = ErrorFailure(SystemStep::kOpenForWriting, errno);
    } else if (fstat(file, &opened) != 0 || fstat(Descriptor(target), &edited) != 0 || !SameFile(opened, edited)) {
        *failure = StepFailure(SystemStep::kReplacedMeanwhile);
    } else {
        PosixInPlaceFile rewritten(file);
        result = tryOnly ? CheckRewriteInPlace(rewritten, offset, oldLength, bytes.size(), failure)
                         : RewriteInPlace(rewritten, offset, oldLength, bytes, failure);
        // Flushed whatever the file holds now: the old bytes put back are
        // to reach the disk too.
        if (!tryOnly && result != InPlaceResult::kTooFar && fsync(file) != 0 && result == InPlaceResult::kWritten) {
            *failure = ErrorFailure(SystemStep::kFlush, errno);
            result = InPlaceResult::kFailed;
        }
    }
    if (file >= 0) close(file);
    sigaction(SIGXFSZ, &previousFileSize, nullptr);
    if (tryOnly) {
        RestoreCleanupSignals(&previous);
    } else {
        HoldOrRestoreCleanupSignals(&previous);
    }
    return result;
}

bool PlatformSeesEveryAttribute() {
#ifdef __linux__
    // The effective capabilities, CapEff in /proc/self/status: bit 21.
    constexpr unsigned kSysAdmin = 21;
    const int status = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (status < 0) return geteuid() == 0;
    char text[8192];
    const ssize_t length = read(status, text, sizeof text - 1);
    close(status);
    if (length <= 0) return geteuid() == 0;
    text[length] = '\0';
    const char* line = std::strstr(text, "\nCapEff:");
    if (line == nullptr) return geteuid() == 0;
    const unsigned long long effective = std::strtoull(line + 8, nullptr, 16);
    return ((effective >> kSysAdmin) & 1u) != 0;
#else
    return true;
#endif
}

// A rename replaces a file that others hold open, so POSIX never needs
// this.
InPlaceResult PlatformWriteInPlace(const EditTarget&, std::uint64_t, std::string_view, bool, SystemFailure* failure) {
    *failure = StepFailure(SystemStep::kInPlaceNotNeeded);
    return InPlaceResult::kFailed;
}
