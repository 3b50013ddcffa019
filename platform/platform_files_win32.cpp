/*
 * Edits a configuration file on Windows in place or by swapping in a rewritten copy, coordinating
 * with other editors through a byte-range lock. PlatformOpenEditTarget resolves the name to a full
 * path and keeps a shared read handle in the EditTarget, which the lock, read and still-named
 * checks then use. A rewrite is written to a fresh replacement file beside the target and then
 * either swapped in by PlatformReplaceEditTarget or discarded by PlatformRemoveReplacement. From
 * the start of the write until the swap or the discard, a console handler records Ctrl+C or
 * Ctrl+Break in g_interrupted, and the edit checks it before replacing.
 */
#include <windows.h>

#include <atomic>

#include "platform_files.h"
#include "replacement_file.h"
#include "system_message_win32.h"
#include "wide_text_win32.h"

namespace {

// The editors' lock: one byte far past the end of any configuration file.
// A lock on the file's own bytes would make the launcher's reads fail
// (Windows locks are mandatory), one out here only meets other editors.
constexpr DWORD kLockOffsetHigh = 0x40000000;

// Every open here denies no sharing, so the launcher and other programs can still read, write or
// delete the file while it is held.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Set by a Ctrl+C or Ctrl+Break while a replacement exists: the edit then
// stops before the replace and removes it.
std::atomic<bool> g_interrupted{false};

// Returns TRUE only for the two interrupt events, which keeps the process alive so the edit can
// clean up. Other events, such as a console close, return FALSE and pass to the next handler.
BOOL WINAPI NoteInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    g_interrupted = true;
    return TRUE;
}

// EditTarget stores the handle as an integer, and -1 (INVALID_HANDLE_VALUE) marks it closed.
HANDLE Handle(const EditTarget& target) { return reinterpret_cast<HANDLE>(target.handle); }

// For "C:\cfg\a.ini" this gives "C:\cfg". With no separator, find_last_of returns npos and the
// whole path comes back.
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

// Full names throughout: ReplaceFileW on Wine fails with ERROR_DIRECTORY
// when given relative ones.
bool FullPath(const std::wstring& path, std::wstring* full) {
    // The first call with no buffer returns the size including the terminator, and the second
    // returns the length without it. A length of at least the size means the buffer was still too
    // small, which is treated as failure.
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return false;
    full->assign(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full->data(), nullptr);
    if (length == 0 || length >= size) return false;
    full->resize(length);
    return true;
}

// The file a symbolic link names, by the handle that followed it.
// GetFinalPathNameByHandleW fails past 260 characters on Wine, so only
// links take this way.
bool FinalPath(HANDLE file, std::wstring* path) {
    // The same two-call size pattern as FullPath, here on the handle, so it yields the file the
    // link actually reached.
    const DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return false;
    path->assign(size, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, path->data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= size) return false;
    path->resize(length);
    return true;
}

HANDLE OpenShared(const std::wstring& path, DWORD access) {
    return CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool PlatformOpenEditTarget(const char* path, EditTarget* target, std::string* reason) {
    std::wstring wide;
    std::wstring full;
    if (!WidenText(path, &wide)) {
        *reason = "cannot be opened: no file can have this name";
        return false;
    }
    // The attributes come from the name itself, so a symbolic link shows
    // FILE_ATTRIBUTE_REPARSE_POINT, while CreateFileW follows the link to its target.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const HANDLE file = OpenShared(wide, GENERIC_READ);
    bool opened = attributes != INVALID_FILE_ATTRIBUTES && file != INVALID_HANDLE_VALUE;
    if (opened) {
        opened = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FinalPath(file, &full) : FullPath(wide, &full);
    }
    if (!opened) {
        *reason = "cannot be opened: " + SystemErrorText(GetLastError());
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    // Directories are refused and the handle is closed. From here on, the handle belongs to the
    // target until PlatformCloseEditTarget.
    if (GetFileInformationByHandle(file, &information) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *reason = "is not a regular file";
        CloseHandle(file);
        return false;
    }
    target->path = NarrowText(full.data(), full.size());
    target->handle = reinterpret_cast<std::intptr_t>(file);
    // The read-only flag is taken from the handle, which means the file the link leads to, not the
    // link.
    target->readOnly = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return true;
}

namespace {

// Identity is the volume serial plus the 64-bit file index. If either query fails, the files count
// as different.
bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return GetFileInformationByHandle(a, &first) != 0 && GetFileInformationByHandle(b, &second) != 0 &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // WriteFile takes a DWORD, so pieces go out in chunks of at most 256 MiB; 600 MiB is
        // written as 256, 256 and 88. A zero count stops the loop instead of spinning forever.
        const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD count = 0;
        if (WriteFile(file, next, chunk, &count, nullptr) == 0 || count == 0) return false;
        next += count;
        left -= count;
    }
    return true;
}

// A read-only file is written only by request (the caller checked); the
// attribute is off for the write and back on after it.
DWORD ClearReadOnly(const std::wstring& path) {
    // Returns the original attributes only when it cleared the flag, and otherwise
    // INVALID_FILE_ATTRIBUTES, so RestoreReadOnly then does nothing. A failed SetFileAttributesW
    // is ignored.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        return attributes;
    }
    return INVALID_FILE_ATTRIBUTES;
}

void RestoreReadOnly(const std::wstring& path, DWORD attributes) {
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(path.c_str(), attributes);
}

void Forget(const std::string& replacementPath) {
    std::wstring wide;
    if (WidenText(replacementPath.c_str(), &wide)) DeleteFileW(wide.c_str());
    // Ends the interrupt watch begun in PlatformWriteReplacement, whether or not the deletion
    // succeeded.
    SetConsoleCtrlHandler(NoteInterrupt, FALSE);
}

}  // namespace

bool PlatformLockEditTarget(const EditTarget& target, std::string* reason) {
    OVERLAPPED at = {};
    at.OffsetHigh = kLockOffsetHigh;
    // Without LOCKFILE_FAIL_IMMEDIATELY, the call waits until another editor's lock on the same
    // byte is released.
    if (LockFileEx(Handle(target), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) != 0) return true;
    *reason = "cannot be locked against other editors: " + SystemErrorText(GetLastError());
    return false;
}

long PlatformReadEditTargetAt(const EditTarget& target, std::uint64_t offset, char* buffer, std::size_t size,
                              std::string* reason) {
    OVERLAPPED at = {};
    // The 64-bit offset is split for OVERLAPPED: 0x100000010 gives Offset 0x10 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    // At most 256 MiB is read per call, so callers loop until the result is 0. A positioned read
    // past the end reports ERROR_HANDLE_EOF, which is returned as 0, not as an error.
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD count = 0;
    if (ReadFile(Handle(target), buffer, chunk, &count, &at) != 0) return static_cast<long>(count);
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    *reason = "cannot be read: " + SystemErrorText(error);
    return -1;
}

bool PlatformEditTargetStillNamed(const char* path, const EditTarget& target) {
    std::wstring wide;
    if (!WidenText(path, &wide)) return false;
    // FILE_READ_ATTRIBUTES is enough for GetFileInformationByHandle. A missing name or another
    // file under it both yield false.
    const HANDLE named = OpenShared(wide, FILE_READ_ATTRIBUTES);
    if (named == INVALID_HANDLE_VALUE) return false;
    const bool same = SameFile(named, Handle(target));
    CloseHandle(named);
    return same;
}

void PlatformCloseEditTarget(EditTarget* target) {
    // Safe to call twice, since the handle is set to -1 after closing.
    if (target->handle != -1) CloseHandle(Handle(*target));
    target->handle = -1;
}

CreateOutcome SystemCreateReplacement(const EditTarget& target, const std::string& path, std::intptr_t* handle,
                                      std::string* reason) {
    std::wstring wide;
    if (!WidenText(path.c_str(), &wide)) {
        *reason = "cannot create a new file in " + DirectoryOf(target.path) + ": no file can have this name";
        return CreateOutcome::kFailed;
    }
    // CREATE_NEW fails when the name exists, which becomes kNameTaken so another name can be
    // tried. Share mode 0 keeps others out while it is written. On failure, *handle becomes
    // INVALID_HANDLE_VALUE, that is, -1.
    const HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    *handle = reinterpret_cast<std::intptr_t>(file);
    if (file != INVALID_HANDLE_VALUE) return CreateOutcome::kCreated;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return CreateOutcome::kNameTaken;
    *reason = "cannot create a new file in " + DirectoryOf(target.path) + ": " + SystemErrorText(error);
    return CreateOutcome::kFailed;
}

bool PlatformWriteReplacement(const EditTarget& target, std::span<const std::string_view> pieces,
                              std::string* replacementPath, std::string* reason) {
    // Cleared before the handler is installed, so an interrupt from an earlier edit does not
    // count.
    g_interrupted = false;
    SetConsoleCtrlHandler(NoteInterrupt, TRUE);
    const std::intptr_t created = CreateReplacement(target, replacementPath, reason);
    if (created == -1) {
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
        return false;
    }
    const auto file = reinterpret_cast<HANDLE>(created);
    bool done = true;
    // After the first failed piece, no further writes happen, so GetLastError still holds the
    // failing call's error when the reason is built.
    for (const std::string_view piece : pieces) done = done && WriteAll(file, piece);
    done = done && FlushFileBuffers(file) != 0;
    if (!done) *reason = "cannot write the new file beside it: " + SystemErrorText(GetLastError());
    // The close runs even after a failure, because it comes before done in the expression.
    done = CloseHandle(file) != 0 && done;
    // An interrupt is reported only when the write itself succeeded; otherwise the write's own
    // error stays as the reason.
    if (done && g_interrupted) {
        *reason = "interrupted";
        done = false;
    }
    // On success, the handler stays installed until the replace or the removal calls Forget.
    if (!done) Forget(*replacementPath);
    return done;
}

ReplaceResult PlatformReplaceEditTarget(const EditTarget& target, const std::string& replacementPath,
                                        std::string* reason) {
    std::wstring wideTarget;
    std::wstring wideReplacement;
    if (!WidenText(target.path.c_str(), &wideTarget) || !WidenText(replacementPath.c_str(), &wideReplacement)) {
        Forget(replacementPath);
        *reason = "cannot put the new file in its place: no file can have this name";
        return ReplaceResult::kFailed;
    }
    // This is the last point at which an interrupt can stop the edit before the target changes.
    if (g_interrupted) {
        Forget(replacementPath);
        *reason = "interrupted";
        return ReplaceResult::kFailed;
    }
    // ReplaceFileW, unlike a rename, gives the new file the old one's
    // attributes and security descriptor.
    const DWORD readOnly = ClearReadOnly(wideTarget);
    const bool replaced = ReplaceFileW(wideTarget.c_str(), wideReplacement.c_str(), nullptr, 0, nullptr, nullptr) != 0;
    // The error is taken before RestoreReadOnly, whose call could overwrite it.
    const DWORD error = GetLastError();
    RestoreReadOnly(wideTarget, readOnly);
    if (replaced) {
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
        return ReplaceResult::kReplaced;
    }
    // Without a backup name this error means the old file is gone already
    // and the new one still has its own name: it is moved into place.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        GetFileAttributesW(wideTarget.c_str()) == INVALID_FILE_ATTRIBUTES &&
        MoveFileExW(wideReplacement.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH) != 0) {
        // The moved file does not carry the old attributes, so they are set on it again here.
        RestoreReadOnly(wideTarget, readOnly);
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
        return ReplaceResult::kReplaced;
    }
    Forget(replacementPath);
    // The replacement is already deleted. A sharing violation returns kInUse without filling
    // reason.
    if (error == ERROR_SHARING_VIOLATION) return ReplaceResult::kInUse;
    *reason = "cannot put the new file in its place: " + SystemErrorText(error);
    return ReplaceResult::kFailed;
}

void PlatformRemoveReplacement(const std::string& replacementPath) { Forget(replacementPath); }

bool PlatformWriteInPlace(const EditTarget& target, std::uint64_t offset, std::string_view bytes, std::string* reason) {
    std::wstring wide;
    if (!WidenText(target.path.c_str(), &wide)) {
        *reason = "no file can have this name";
        return false;
    }
    const DWORD readOnly = ClearReadOnly(wide);
    // The file is opened again for writing, because the handle in target only reads.
    const HANDLE file = OpenShared(wide, GENERIC_READ | GENERIC_WRITE);
    // Taken at once, so that when the open fails, this is the error reported.
    DWORD error = GetLastError();
    bool written = false;
    if (file != INVALID_HANDLE_VALUE) {
        const auto length = static_cast<DWORD>(bytes.size());
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        // Readers see the old bytes or the new ones: while the range is
        // locked a read of it fails instead (Windows locks are mandatory), so
        // the lock is held for the write alone and the flush comes after it.
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, length, 0, &at) != 0) {
            DWORD count = 0;
            written = WriteFile(file, bytes.data(), length, &count, &at) != 0 && count == length;
            if (!written) error = GetLastError();
            // The unlock happens before the flush, so readers are shut out only for the write
            // itself.
            UnlockFileEx(file, 0, length, 0, &at);
            if (written && FlushFileBuffers(file) == 0) {
                error = GetLastError();
                written = false;
            }
        } else {
            error = GetLastError();
        }
        CloseHandle(file);
    }
    // The attributes are restored whether or not the write worked.
    RestoreReadOnly(wide, readOnly);
    if (!written) *reason = SystemErrorText(error);
    return written;
}
