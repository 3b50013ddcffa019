/*
 * Carries out the edit of a file on POSIX, in the order its callers follow: open the file by its
 * resolved real path, take an exclusive flock on it, read it with pread, and check that the name
 * still leads to the same device and inode. The new content goes to a replacement file created
 * beside the target; it gets the target's owner, group and mode, is flushed, and is then renamed
 * over the target, after which the directory is flushed as well. Creating, renaming and unlinking
 * the replacement happen with the cleanup signals blocked, so the registration used for cleanup
 * always matches what is on the disk.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform_files.h"
#include "replacement_cleanup_posix.h"
#include "replacement_file.h"

namespace {

// "no space left on device": the system's text, as part of a sentence.
std::string ErrorText(int error) { return SystemMessageInSentence(std::strerror(error)); }

// The handle holds an int descriptor here, so narrowing it loses nothing.
int Descriptor(const EditTarget& target) { return static_cast<int>(target.handle); }

std::string DirectoryOf(const std::string& path) {
    // The path is absolute, so it holds a slash: "/etc" gives "/", and "/a/b.ini" gives "/a".
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool ResolvedPath(const char* path, std::string* resolved) {
    // With a null buffer, realpath allocates the result. On failure errno is left as realpath set
    // it, and callers put it in their reason.
    char* real = realpath(path, nullptr);
    if (real == nullptr) return false;
    *resolved = real;
    std::free(real);
    return true;
}

// Device and inode identify a file whatever name leads to it.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Root may write any file, so for root the mode bits tell whether the file
// is meant to be written.
bool IsReadOnly(const std::string& path, const struct stat& status) {
    // For root, a mode of 0444 counts as read-only and 0644 does not.
    if (geteuid() == 0) return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // Only a permission denial counts; any other failure of the check leaves the file writable.
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Loops over partial writes and retries on EINTR. A write of zero bytes sets errno to EIO, so
// WriteFailure still has a reason to report.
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

// Owner and group first: a change of owner clears the set-user-ID and
// set-group-ID bits, which the mode then sets again.
bool TakeOwnerAndMode(int file, const struct stat& model, std::string* reason) {
    struct stat own;
    if (fstat(file, &own) != 0) {
        *reason = "cannot write the new file beside it: " + ErrorText(errno);
        return false;
    }
    // fchown is skipped when owner and group already match, so a user who owns the file needs no
    // privilege.
    if ((own.st_uid != model.st_uid || own.st_gid != model.st_gid) && fchown(file, model.st_uid, model.st_gid) != 0) {
        *reason = "the file belongs to user " + std::to_string(model.st_uid) + " and group " +
                  std::to_string(model.st_gid) + ", which this process cannot give a new file (" + ErrorText(errno) +
                  "); run set as that user or as root";
        return false;
    }
    // 07777 keeps the permission, set-ID and sticky bits and drops the file-type bits of st_mode.
    if (fchmod(file, model.st_mode & 07777) != 0) {
        *reason = "cannot give the new file the file's mode: " + ErrorText(errno);
        return false;
    }
    return true;
}

std::string CreateFailure(int error, const std::string& directory) {
    if (error == EACCES || error == EPERM) {
        return "the directory " + directory + " is not writable (" + ErrorText(error) +
               "): set writes the new file beside the old one and renames it into place";
    }
    if (error == EROFS) return "the directory " + directory + " is on a read-only file system";
    return "cannot create a new file in " + directory + ": " + ErrorText(error);
}

std::string WriteFailure(int error) {
    std::string text = "cannot write the new file beside it: " + ErrorText(error);
    if (error == EFBIG) text += " (the file-size limit, ulimit -f, is below the file's size)";
    return text;
}

// With the signals blocked, a cleanup handler never runs between the unlink and forgetting the
// registration.
void Remove(const std::string& replacementPath) {
    sigset_t previous;
    BlockCleanupSignals(&previous);
    unlink(replacementPath.c_str());
    ForgetReplacementFile();
    RestoreCleanupSignals(&previous);
}

// The rename is on the disk once the directory is.
bool FlushDirectory(const std::string& directory, std::string* reason) {
    const int file = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An fsync that fails with EINVAL on a directory counts as flushed. If the open failed, errno
    // is still the open's.
    const bool flushed = file >= 0 && (fsync(file) == 0 || errno == EINVAL);
    if (!flushed) *reason = "cannot flush the directory " + directory + " to the disk: " + ErrorText(errno);
    if (file >= 0) close(file);
    return flushed;
}

}  // namespace

// O_EXCL makes an existing name fail with EEXIST, which is reported as kNameTaken and kept apart
// from other failures. The file starts with mode 0600 until TakeOwnerAndMode; on failure the
// handle is -1.
CreateOutcome SystemCreateReplacement(const EditTarget& target, const std::string& path, std::intptr_t* handle,
                                      std::string* reason) {
    // Created and registered for removal as one step for the signals.
    sigset_t previous;
    BlockCleanupSignals(&previous);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // errno is saved before RestoreCleanupSignals can change it.
    const int error = errno;
    if (file >= 0) RegisterReplacementFile(path.c_str());
    RestoreCleanupSignals(&previous);
    *handle = file;
    if (file >= 0) return CreateOutcome::kCreated;
    if (error == EEXIST) return CreateOutcome::kNameTaken;
    *reason = CreateFailure(error, DirectoryOf(target.path));
    return CreateOutcome::kFailed;
}

bool PlatformOpenEditTarget(const char* path, EditTarget* target, std::string* reason) {
    // target->path gets the real path, the name that later checks compare against.
    if (!ResolvedPath(path, &target->path)) {
        *reason = "cannot be opened: " + ErrorText(errno);
        return false;
    }
    // O_NONBLOCK: a FIFO under the name must not keep the open waiting;
    // for a regular file it changes nothing.
    const int file = open(target->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status;
    if (file < 0 || fstat(file, &status) != 0) {
        *reason = "cannot be opened: " + ErrorText(errno);
        if (file >= 0) close(file);
        return false;
    }
    // Directories, FIFOs and devices are refused after the open, and their descriptor is closed.
    if (!S_ISREG(status.st_mode)) {
        close(file);
        *reason = "is not a regular file";
        return false;
    }
    target->handle = file;
    target->readOnly = IsReadOnly(target->path, status);
    return true;
}

bool PlatformLockEditTarget(const EditTarget& target, std::string* reason) {
    int locked;
    // Waits without limit; only an interrupt starts the wait again.
    while ((locked = flock(Descriptor(target), LOCK_EX)) != 0 && errno == EINTR) {}
    if (locked == 0) return true;
    *reason = "cannot be locked against other editors: " + ErrorText(errno);
    return false;
}

long PlatformReadEditTargetAt(const EditTarget& target, std::uint64_t offset, char* buffer, std::size_t size,
                              std::string* reason) {
    for (;;) {
        // pread leaves the file offset where it was, so reads at different offsets don't disturb
        // each other.
        const ssize_t count = pread(Descriptor(target), buffer, size, static_cast<off_t>(offset));
        if (count >= 0) return count;
        if (errno != EINTR) {
            *reason = "cannot be read: " + ErrorText(errno);
            return -1;
        }
    }
}

bool PlatformEditTargetStillNamed(const char* path, const EditTarget& target) {
    std::string resolved;
    struct stat named;
    struct stat open;
    // A new file renamed under the same name passes the string comparison but fails the inode
    // check.
    return ResolvedPath(path, &resolved) && resolved == target.path && stat(resolved.c_str(), &named) == 0 &&
           fstat(Descriptor(target), &open) == 0 && SameFile(named, open);
}

void PlatformCloseEditTarget(EditTarget* target) {
    // Setting -1 makes a second call do nothing.
    if (target->handle >= 0) close(Descriptor(*target));
    target->handle = -1;
}

bool PlatformWriteReplacement(const EditTarget& target, std::span<const std::string_view> pieces,
                              std::string* replacementPath, std::string* reason) {
    struct stat model;
    if (fstat(Descriptor(target), &model) != 0) {
        *reason = "cannot be examined: " + ErrorText(errno);
        return false;
    }
    const auto file = static_cast<int>(CreateReplacement(target, replacementPath, reason));
    if (file < 0) return false;
    // Past the file-size limit a write fails with EFBIG instead of the
    // process being killed without a word.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous;
    sigaction(SIGXFSZ, &ignore, &previous);
    bool done = true;
    // The && stops writing at the first failed piece. The next line reads errno before sigaction
    // can change it.
    for (const std::string_view piece : pieces) done = done && WriteAll(file, piece);
    if (!done) *reason = WriteFailure(errno);
    sigaction(SIGXFSZ, &previous, nullptr);
    // Owner and mode are set only after a successful write. fsync follows, so all of it is on the
    // disk.
    done = done && TakeOwnerAndMode(file, model, reason);
    if (done && fsync(file) != 0) {
        *reason = WriteFailure(errno);
        done = false;
    }
    // A close failure is reported only when nothing failed before, so the first reason is kept.
    if (close(file) != 0 && done) {
        *reason = WriteFailure(errno);
        done = false;
    }
    // Remove unlinks the file and forgets its registration, so nothing is left beside the target.
    if (!done) Remove(*replacementPath);
    return done;
}

ReplaceResult PlatformReplaceEditTarget(const EditTarget& target, const std::string& replacementPath,
                                        std::string* reason) {
    sigset_t previous;
    BlockCleanupSignals(&previous);
    const bool renamed = rename(replacementPath.c_str(), target.path.c_str()) == 0;
    // errno is kept before the unlink below overwrites it.
    const int error = errno;
    if (!renamed) unlink(replacementPath.c_str());
    ForgetReplacementFile();
    RestoreCleanupSignals(&previous);
    if (!renamed) {
        *reason = "cannot put the new file in its place: " + ErrorText(error);
        return ReplaceResult::kFailed;
    }
    // The rename has already happened, so a failed directory flush gives kUnflushed and not
    // kFailed.
    if (!FlushDirectory(DirectoryOf(target.path), reason)) {
        return ReplaceResult::kUnflushed;
    }
    return ReplaceResult::kReplaced;
}

void PlatformRemoveReplacement(const std::string& replacementPath) { Remove(replacementPath); }

// Always false, with a reason.
bool PlatformWriteInPlace(const EditTarget& target, std::uint64_t offset, std::string_view bytes, std::string* reason) {
    // A rename replaces a file that others hold open, so POSIX never needs
    // this.
    (void)target;
    (void)offset;
    (void)bytes;
    *reason = "writing in place is not needed here";
    return false;
}
