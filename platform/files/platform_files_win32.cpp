#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/in_place_rewrite.h"
#include "platform/files/platform_files.h"
#include "platform/files/replacement_file.h"
#include "platform/text/system_message_win32.h"
#include "platform/text/wide_text_win32.h"

namespace {

// The editors' lock: one byte far past the end of any configuration file.
// A lock on the file's own bytes would make the launcher's reads fail
// (Windows locks are mandatory), one out here only meets other editors.
constexpr DWORD kLockOffsetHigh = 0x40000000;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Set by a Ctrl+C or Ctrl+Break while a replacement exists: the edit then
// stops before the replace and removes it.
std::atomic<bool> g_interrupted{false};

BOOL WINAPI NoteInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    g_interrupted = true;
    return TRUE;
}

HANDLE Handle(const EditTarget& target) { return reinterpret_cast<HANDLE>(target.handle); }

SystemFailure ErrorFailure(SystemStep step, DWORD error, std::string subject = {}) {
    return StepFailure(step, SystemErrorText(error), std::move(subject));
}

// The position `offset` for a call that takes one.
OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// Up to `size` bytes of `file` from `offset`: their count, 0 at the end,
// or -1 with the failure.
long ReadFileAt(HANDLE file, std::uint64_t offset, char* buffer, std::size_t size, SystemFailure* failure) {
    OVERLAPPED at = At(offset);
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD count = 0;
    if (ReadFile(file, buffer, chunk, &count, &at) != 0) return static_cast<long>(count);
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    *failure = ErrorFailure(SystemStep::kRead, error);
    return -1;
}

// A name that has no UTF-16 form: no file can have it.
SystemFailure UnnameableFailure(SystemStep step, std::string subject = {}) {
    SystemFailure failure = StepFailure(step, {}, std::move(subject));
    failure.cause = SystemCause::kUnnameable;
    return failure;
}

std::string DirectoryOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

// Full names throughout: ReplaceFileW on Wine fails with ERROR_DIRECTORY
// when given relative ones.
bool FullPath(const std::wstring& path, std::wstring* full) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return false;
    full->assign(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full->data(), nullptr);
    if (length == 0 || length >= size) return false;
    full->resize(length);
    return true;
}

// The open file's own name, by its handle: the file a symbolic link
// names, and the name as the directory holds it, letter case included,
// whatever the name typed ("KALVERION.INI", "kalverion.ini."). The system
// gives it as "\\?\C:\..." or "\\?\UNC\server\..."; a name that
// fits the classic limit is given without that prefix, as users write it.
bool FinalPath(HANDLE file, std::wstring* path) {
    const DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return false;
    path->assign(size, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(file, path->data(), size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= size) return false;
    path->resize(length);
    const std::wstring unc = L"\\\\?\\UNC\\";
    const std::wstring local = L"\\\\?\\";
    if (path->size() < MAX_PATH && path->compare(0, unc.size(), unc) == 0) {
        path->replace(0, unc.size(), L"\\\\");
    } else if (path->size() < MAX_PATH + local.size() && path->compare(0, local.size(), local) == 0) {
        path->erase(0, local.size());
    }
    return true;
}

HANDLE OpenShared(const std::wstring& path, DWORD access) {
    return CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return GetFileInformationByHandle(a, &first) != 0 && GetFileInformationByHandle(b, &second) != 0 &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// True when `path` leads to the file open as `file`.
bool NameLeadsTo(const std::wstring& path, HANDLE file) {
    const HANDLE named = OpenShared(path, FILE_READ_ATTRIBUTES);
    if (named == INVALID_HANDLE_VALUE) return false;
    const bool same = SameFile(named, file);
    CloseHandle(named);
    return same;
}

// Where GetFinalPathNameByHandleW fails (Wine past 260 characters): the
// directory of the full name typed and the name the directory lists for
// it, if that name leads to the open file.
bool ListedPath(const std::wstring& typed, HANDLE file, std::wstring* path) {
    std::wstring full;
    if (!FullPath(typed, &full)) return false;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(full.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    // A link's own name would have the link replaced, not the file.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
    *path = full.substr(0, full.find_last_of(L"\\/") + 1) + found.cFileName;
    return NameLeadsTo(*path, file);
}

// Whether this user may write the file, or, when it is read-only, lift
// that: an open for the one or the other is refused for want of access.
bool MayWrite(const std::wstring& path, bool readOnly) {
    const HANDLE file = OpenShared(path, readOnly ? FILE_WRITE_ATTRIBUTES : FILE_WRITE_DATA);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return true;
    }
    return GetLastError() != ERROR_ACCESS_DENIED;
}

// A name beside the file that differs from its own in letter case alone,
// as a case-sensitive directory holds them (Wine's storage; on Windows a
// directory marked so). ReplaceFileW and MoveFileExW may take the one for
// the other: Wine's ReplaceFileW, given "KALVERION.INI" beside
// "kalverion.ini", removes the first and then fails to rename the replacement
// to a name the second blocks. Looked for with the last character of the
// name as a wildcard, which the system matches in any letter case, so as
// not to list the whole directory.
bool OtherCaseBeside(const std::wstring& path, std::wstring* other) {
    const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    if (name.empty()) return false;
    std::wstring pattern = path;
    pattern.back() = L'?';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool seen = false;
    do {
        seen =
            name != found.cFileName && CompareStringOrdinal(found.cFileName, -1, name.c_str(), -1, TRUE) == CSTR_EQUAL;
        if (seen) *other = found.cFileName;
    } while (!seen && FindNextFileW(search, &found) != 0);
    FindClose(search);
    return seen;
}

// The directories that hold `path` (a full name), from the volume's root
// down: "C:\", "C:\a", "C:\a\b" for "C:\a\b\f"; the share "\\server\share\"
// first for a network name, "\\?\C:\" for a long one.
std::vector<std::wstring> DirectoriesAbove(const std::wstring& path) {
    // Past `separators` more backslashes from `from`.
    const auto past = [&path](std::size_t from, int separators) {
        for (; separators > 0 && from != std::wstring::npos; --separators) {
            from = path.find(L'\\', from);
            if (from != std::wstring::npos) ++from;
        }
        return from == std::wstring::npos ? path.size() : from;
    };
    std::size_t root;
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        root = past(8, 2);
    } else if (path.compare(0, 4, L"\\\\?\\") == 0) {
        root = past(4, 1);
    } else if (path.compare(0, 2, L"\\\\") == 0) {
        root = past(2, 2);
    } else {
        root = past(0, 1);
    }
    std::vector<std::wstring> directories = {path.substr(0, root)};
    for (std::size_t at = path.find(L'\\', root); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        directories.push_back(path.substr(0, at));
    }
    return directories;
}

// Windows has no openat: every step of an edit names the file by its full
// name again. So the directories on that name are held, from the root down,
// each opened for listing without delete sharing: while a handle without it
// is open, the open for deletion that a rename or a removal of the
// directory makes fails, so no one can move another directory, or a
// junction, into the way. Opened from the top, each name is looked up
// through directories held already; a junction found under a name is held
// itself, not followed. The file's own name, asked again once all are held,
// tells that they are the ones that hold it. A directory this user may not
// list is held for passing through it. False with the failure.
bool HoldDirectories(const std::wstring& own, HANDLE file, EditTarget* target, SystemFailure* failure) {
    for (const std::wstring& directory : DirectoriesAbove(own)) {
        HANDLE held = INVALID_HANDLE_VALUE;
        for (const DWORD access : {DWORD{FILE_LIST_DIRECTORY}, DWORD{FILE_TRAVERSE}}) {
            held = CreateFileW(directory.c_str(), access | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            if (held != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) break;
        }
        if (held == INVALID_HANDLE_VALUE) {
            *failure = ErrorFailure(SystemStep::kHoldDirectory, GetLastError(),
                                    NarrowText(directory.data(), directory.size()));
            return false;
        }
        target->directories.push_back(reinterpret_cast<std::intptr_t>(held));
    }
    std::wstring again;
    if (FinalPath(file, &again) ? again == own : NameLeadsTo(own, file)) return true;
    *failure = StepFailure(SystemStep::kMovedWhileOpened);
    return false;
}

void ReleaseDirectories(EditTarget* target) {
    for (const std::intptr_t directory : target->directories) CloseHandle(reinterpret_cast<HANDLE>(directory));
    target->directories.clear();
}

}  // namespace

bool PlatformOpenEditTarget(const char* path, EditTarget* target, SystemFailure* failure) {
    std::wstring wide;
    std::wstring own;
    if (!WidenText(path, &wide)) {
        *failure = UnnameableFailure(SystemStep::kOpen);
        return false;
    }
    const HANDLE file = OpenShared(wide, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        *failure = ErrorFailure(SystemStep::kOpen, GetLastError());
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(file, &information) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *failure = StepFailure(SystemStep::kNotRegularFile);
        CloseHandle(file);
        return false;
    }
    if (!FinalPath(file, &own) && !ListedPath(wide, file, &own)) {
        *failure = ErrorFailure(SystemStep::kOwnName, GetLastError());
        CloseHandle(file);
        return false;
    }
    if (!HoldDirectories(own, file, target, failure)) {
        ReleaseDirectories(target);
        CloseHandle(file);
        return false;
    }
    target->path = NarrowText(own.data(), own.size());
    target->name = target->path.substr(target->path.find_last_of("\\/") + 1);
    target->handle = reinterpret_cast<std::intptr_t>(file);
    target->readOnly = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    target->permitted = MayWrite(own, target->readOnly);
    target->links = information.nNumberOfLinks;
    // A volume mounted read-only (a write-protected medium, a read-only
    // snapshot) keeps administrators out too.
    DWORD volumeFlags = 0;
    if (GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0) != 0 &&
        (volumeFlags & FILE_READ_ONLY_VOLUME) != 0) {
        target->barrier = WriteBarrier::kReadOnlyFileSystem;
    }
    return true;
}

namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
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

void Forget(const Replacement* replacement) {
    std::wstring wide;
    if (WidenText(replacement->path.c_str(), &wide)) DeleteFileW(wide.c_str());
    SetConsoleCtrlHandler(NoteInterrupt, FALSE);
}

// Writes what `source` hands out; false with the failure, which is the
// source's own where it failed.
bool WriteFrom(HANDLE file, const ReplacementSource& source, SystemFailure* failure) {
    return CopyToReplacement(
        source,
        [file](std::string_view bytes, SystemFailure* why) {
            if (WriteAll(file, bytes)) return true;
            *why = ErrorFailure(SystemStep::kWriteReplacement, GetLastError());
            return false;
        },
        failure);
}

// The replacement stays: after a failure that may have taken the old file
// away it may be the only copy of either file's bytes.
void Keep() { SetConsoleCtrlHandler(NoteInterrupt, FALSE); }

// The attributes that a file keeps across a replacement (read-only is
// handled by the caller, around the step), and its access list, copied
// from `from` to `to`. Best effort: a file that refuses either keeps its
// own, as a newly made file in that folder has.
void CopyFileLook(const std::wstring& from, const std::wstring& to) {
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(from.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const DWORD kept = attributes & kKept;
        SetFileAttributesW(to.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    DWORD size = 0;
    GetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    if (size == 0) return;
    std::vector<unsigned char> descriptor(size);
    if (GetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size) != 0) {
        SetFileSecurityW(to.c_str(), DACL_SECURITY_INFORMATION, descriptor.data());
    }
}

enum class RenameOutcome { kRenamed, kInUse, kRefused };

// SetFileInformationByHandle's FileRenameInfoEx and the flags for it, as
// Windows 10 1709 has them; declared here, for headers made for older
// Windows lack them.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kRenameReplaceIfExists = 0x1;
constexpr DWORD kRenamePosixSemantics = 0x2;
struct RenameInfoEx {
    DWORD flags;
    HANDLE rootDirectory;
    DWORD fileNameLength;
    WCHAR fileName[1];
};

// Renames `replacement` over `target` in one step: a reader that opens the
// name meanwhile opens the old file or the new one. kRefused where the
// system or the file system has no such rename (and nothing changed).
RenameOutcome RenameOver(const std::wstring& target, const std::wstring& replacement) {
    // Opened before the access list is copied, which may not grant this
    // open (the old file's may grant its writer less than the folder does).
    const HANDLE file = CreateFileW(replacement.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return RenameOutcome::kRefused;
    CopyFileLook(target, replacement);
    const std::size_t nameBytes = target.size() * sizeof(WCHAR);
    std::vector<unsigned char> buffer(sizeof(RenameInfoEx) + nameBytes);
    auto* info = reinterpret_cast<RenameInfoEx*>(buffer.data());
    info->flags = kRenameReplaceIfExists | kRenamePosixSemantics;
    info->rootDirectory = nullptr;
    info->fileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->fileName, target.data(), nameBytes);
    const bool renamed =
        SetFileInformationByHandle(file, kFileRenameInfoEx, info, static_cast<DWORD>(buffer.size())) != 0;
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (renamed) return RenameOutcome::kRenamed;
    return error == ERROR_SHARING_VIOLATION ? RenameOutcome::kInUse : RenameOutcome::kRefused;
}

}  // namespace

LockAttempt PlatformTryLockEditTarget(const EditTarget& target, SystemFailure* failure) {
    OVERLAPPED at = {};
    at.OffsetHigh = kLockOffsetHigh;
    if (LockFileEx(Handle(target), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0) {
        return LockAttempt::kLocked;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION) return LockAttempt::kHeld;
    *failure = ErrorFailure(SystemStep::kLock, error);
    return LockAttempt::kFailed;
}

// Windows does not tell who holds a byte-range lock.
LockHolders PlatformEditLockHolders(const EditTarget&) { return {}; }

long PlatformReadEditTargetAt(const EditTarget& target, std::uint64_t offset, char* buffer, std::size_t size,
                              SystemFailure* failure) {
    return ReadFileAt(Handle(target), offset, buffer, size, failure);
}

bool PlatformEditTargetStillNamed(const EditTarget& target) {
    std::wstring wide;
    return WidenText(target.path.c_str(), &wide) && NameLeadsTo(wide, Handle(target));
}

void PlatformCloseEditTarget(EditTarget* target) {
    if (target->handle != -1) CloseHandle(Handle(*target));
    target->handle = -1;
    ReleaseDirectories(target);
}

CreateOutcome SystemCreateReplacement(const EditTarget& target, const Replacement& replacement, std::intptr_t* handle,
                                      SystemFailure* failure) {
    std::wstring wide;
    if (!WidenText(replacement.path.c_str(), &wide)) {
        *failure = UnnameableFailure(SystemStep::kCreateReplacement, DirectoryOf(target.path));
        return CreateOutcome::kFailed;
    }
    const HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    *handle = reinterpret_cast<std::intptr_t>(file);
    if (file != INVALID_HANDLE_VALUE) return CreateOutcome::kCreated;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return CreateOutcome::kNameTaken;
    const bool permitted = error != ERROR_ACCESS_DENIED;
    *failure = ErrorFailure(permitted ? SystemStep::kCreateReplacement : SystemStep::kCreateNotPermitted, error,
                            DirectoryOf(target.path));
    return permitted ? CreateOutcome::kFailed : CreateOutcome::kNotPermitted;
}

// A program that holds the file open without sharing its deletion (every
// variant program, through the launcher's hand-over) makes an open for
// deletion fail with a sharing violation: the open that ReplaceFileW makes.
// Asked first, so that ReplaceFileW, which Wine has leave a copy of the
// file ("rfNNNN.tmp") behind when it fails so, is called only where it can
// work.
bool SystemCheckRoom(const EditTarget& target, std::int64_t growth, SystemFailure* failure) {
    FILE_STANDARD_INFO standard;
    std::wstring directory;
    ULARGE_INTEGER available;
    if (!GetFileInformationByHandleEx(Handle(target), FileStandardInfo, &standard, sizeof standard) ||
        !WidenText(DirectoryOf(target.path).c_str(), &directory)) {
        return true;
    }
    directory += L'\\';
    // The free bytes this user may take: a disk quota counted.
    if (!GetDiskFreeSpaceExW(directory.c_str(), &available, nullptr, nullptr)) return true;
    const auto allocated = static_cast<std::uint64_t>(standard.AllocationSize.QuadPart);
    const std::uint64_t needed = growth >= 0
                                     ? allocated + static_cast<std::uint64_t>(growth)
                                     : allocated - std::min(allocated, static_cast<std::uint64_t>(-(growth + 1)) + 1);
    if (needed <= available.QuadPart) return true;
    *failure = ErrorFailure(SystemStep::kNoRoom, ERROR_DISK_FULL);
    failure->needed = needed;
    failure->available = available.QuadPart;
    return false;
}

ReplaceCheck PlatformCheckReplaceable(const EditTarget& target, SystemFailure* failure) {
    std::wstring wide;
    if (!WidenText(target.path.c_str(), &wide)) return ReplaceCheck::kReplaceable;
    const HANDLE file = OpenShared(wide, DELETE);
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (file == INVALID_HANDLE_VALUE && error == ERROR_SHARING_VIOLATION) return ReplaceCheck::kInUse;
    // A read-only file is opened for deletion once its attribute is off
    // (a forced write).
    if (file == INVALID_HANDLE_VALUE && error == ERROR_ACCESS_DENIED && !target.readOnly) {
        *failure = ErrorFailure(SystemStep::kCheckReplace, error);
        return ReplaceCheck::kFailed;
    }
    std::wstring other;
    if (OtherCaseBeside(wide, &other)) {
        *failure = StepFailure(SystemStep::kOtherCaseBeside, {}, NarrowText(other.data(), other.size()));
        return ReplaceCheck::kFailed;
    }
    return ReplaceCheck::kReplaceable;
}

bool PlatformWriteReplacement(const EditTarget& target, const ReplacementSource& source, Replacement* replacement,
                              SystemFailure* failure) {
    g_interrupted = false;
    SetConsoleCtrlHandler(NoteInterrupt, TRUE);
    const std::intptr_t created = CreateReplacement(target, replacement, failure);
    if (created == -1) {
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
        return false;
    }
    const auto file = reinterpret_cast<HANDLE>(created);
    bool done = (!replacement->growth || SystemCheckRoom(target, *replacement->growth, failure)) &&
                WriteFrom(file, source, failure);
    if (done && FlushFileBuffers(file) == 0) {
        *failure = ErrorFailure(SystemStep::kWriteReplacement, GetLastError());
        done = false;
    }
    if (CloseHandle(file) == 0 && done) {
        *failure = ErrorFailure(SystemStep::kWriteReplacement, GetLastError());
        done = false;
    }
    if (done && g_interrupted) {
        *failure = StepFailure(SystemStep::kInterrupted);
        done = false;
    }
    if (!done) Forget(replacement);
    return done;
}

ReplaceResult PlatformReplaceEditTarget(const EditTarget& target, Replacement* replacement, SystemFailure* failure) {
    std::wstring wideTarget;
    std::wstring wideReplacement;
    if (!WidenText(target.path.c_str(), &wideTarget) || !WidenText(replacement->path.c_str(), &wideReplacement)) {
        Forget(replacement);
        *failure = UnnameableFailure(SystemStep::kReplace);
        return ReplaceResult::kFailed;
    }
    if (g_interrupted) {
        Forget(replacement);
        *failure = StepFailure(SystemStep::kInterrupted);
        return ReplaceResult::kFailed;
    }
    // One step where the system has it: the replacement, given the old one's
    // attributes and access list first, is renamed over it, as rename does
    // on POSIX; a reader opens the old file or the new one, never neither.
    // The target's path is the open file's own name, so the replacement takes
    // that name, letter case included, and no other file that the typed
    // name might lead to now.
    const DWORD readOnly = ClearReadOnly(wideTarget);
    const RenameOutcome renamed = RenameOver(wideTarget, wideReplacement);
    if (renamed == RenameOutcome::kRenamed) {
        RestoreReadOnly(wideTarget, readOnly);
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
        return ReplaceResult::kReplaced;
    }
    if (renamed == RenameOutcome::kInUse) {
        RestoreReadOnly(wideTarget, readOnly);
        Forget(replacement);
        return ReplaceResult::kInUse;
    }
    // Refused (before Windows 10 1709, on FAT, on a share that lacks it):
    // ReplaceFileW, which copies the attributes and access list itself but
    // takes the old file out of its name before it puts the new one there.
    const bool replaced = ReplaceFileW(wideTarget.c_str(), wideReplacement.c_str(), nullptr, 0, nullptr, nullptr) != 0;
    const DWORD error = GetLastError();
    if (replaced) {
        RestoreReadOnly(wideTarget, readOnly);
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
        return ReplaceResult::kReplaced;
    }
    // Whatever the error says, the replacement is removed only while the
    // old file is still there under its name: ReplaceFileW fails with
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT after it took the old one away (no
    // backup name was given), and then the replacement holds the only copy
    // of the file's bytes, old ones and new.
    if (NameLeadsTo(wideTarget, Handle(target))) {
        RestoreReadOnly(wideTarget, readOnly);
        Forget(replacement);
        if (error == ERROR_SHARING_VIOLATION) return ReplaceResult::kInUse;
        *failure = ErrorFailure(SystemStep::kReplace, error);
        return ReplaceResult::kFailed;
    }
    // The old file is gone: the replacement is moved into its name, unless
    // another file has taken that name meanwhile, which stays as it is.
    if (MoveFileExW(wideReplacement.c_str(), wideTarget.c_str(), MOVEFILE_WRITE_THROUGH) != 0) {
        RestoreReadOnly(wideTarget, readOnly);
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
        return ReplaceResult::kReplaced;
    }
    const DWORD moveError = GetLastError();
    *failure = ErrorFailure(SystemStep::kReplace, error);
    failure->laterMessage = SystemErrorText(moveError);
    Keep();
    return ReplaceResult::kLeftBeside;
}

void PlatformRemoveReplacement(const EditTarget& /*target*/, Replacement* replacement) { Forget(replacement); }

InPlaceResult PlatformWriteInPlace(const EditTarget& target, std::uint64_t offset, std::string_view bytes, bool tryOnly,
                                   SystemFailure* failure) {
    std::wstring wide;
    if (!WidenText(target.path.c_str(), &wide)) {
        *failure = UnnameableFailure(SystemStep::kWriteValueInPlace);
        return InPlaceResult::kFailed;
    }
    // A forced write lifts the read-only attribute for the write alone; a
    // trial changes nothing, so it opens a read-only file for reading,
    // which the lock needs, alone.
    const DWORD readOnly = tryOnly ? INVALID_FILE_ATTRIBUTES : ClearReadOnly(wide);
    const DWORD access = tryOnly && target.readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const HANDLE file = OpenShared(wide, access);
    DWORD error = GetLastError();
    InPlaceResult result = InPlaceResult::kFailed;
    const bool replaced = file != INVALID_HANDLE_VALUE && !SameFile(file, Handle(target));
    if (file != INVALID_HANDLE_VALUE && !replaced) {
        const auto length = static_cast<DWORD>(bytes.size());
        OVERLAPPED at = At(offset);
        // Readers see the old bytes or the new ones: while the range is
        // locked a read of it fails instead (Windows locks are mandatory;
        // the launcher tries such a read again), so the lock is held for
        // the write alone and the flush comes after it. A lock another
        // holds is not waited for here: the caller tries again within its
        // bound.
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, length, 0, &at) != 0) {
            DWORD count = 0;
            bool written = tryOnly || (WriteFile(file, bytes.data(), length, &count, &at) != 0 && count == length);
            if (!written) error = GetLastError();
            UnlockFileEx(file, 0, length, 0, &at);
            if (written && !tryOnly && FlushFileBuffers(file) == 0) {
                error = GetLastError();
                written = false;
            }
            if (written) result = InPlaceResult::kWritten;
        } else {
            error = GetLastError();
            if (error == ERROR_LOCK_VIOLATION) result = InPlaceResult::kRangeLocked;
        }
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    RestoreReadOnly(wide, readOnly);
    if (result == InPlaceResult::kFailed) {
        *failure = replaced ? StepFailure(SystemStep::kReplacedMeanwhile)
                            : ErrorFailure(SystemStep::kWriteValueInPlace, error);
    }
    return result;
}

namespace {

// The replacements beside `own` (the file's own full name) that no writer
// holds: a writer creates its replacement without sharing and holds it open
// while it writes, so an open without sharing fails with a sharing
// violation then. An open for deletion (`remove`) is the test and the
// removal at once; a look opens for reading. Only a file of one name and
// no reparse point (no link) counts.
std::vector<std::string> Leftovers(const std::wstring& own, bool remove) {
    std::vector<std::string> found;
    const std::size_t slash = own.find_last_of(L"\\/");
    const std::wstring folder = own.substr(0, slash + 1);
    const std::wstring pattern = own + L".vestropa-config-*.tmp";
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    const std::string fileName = NarrowText(own.data() + slash + 1, own.size() - slash - 1);
    std::vector<std::wstring> names;
    do {
        const std::string name = NarrowText(entry.cFileName, std::wcslen(entry.cFileName));
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
            IsReplacementName(fileName, name)) {
            names.push_back(folder + entry.cFileName);
        }
    } while (FindNextFileW(search, &entry) != 0);
    FindClose(search);
    for (const std::wstring& path : names) {
        const HANDLE file = CreateFileW(path.c_str(), remove ? DELETE | FILE_READ_ATTRIBUTES : GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        BY_HANDLE_FILE_INFORMATION information;
        bool leftover = GetFileInformationByHandle(file, &information) != 0 && information.nNumberOfLinks == 1 &&
                        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        if (leftover && remove) {
            FILE_DISPOSITION_INFO disposition = {};
            disposition.DeleteFile = TRUE;
            leftover = SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
        }
        CloseHandle(file);
        if (leftover) found.push_back(NarrowText(path.data(), path.size()));
    }
    return found;
}

}  // namespace

std::vector<std::string> PlatformLeftoverReplacements(const EditTarget& target, bool remove) {
    std::wstring own;
    if (!WidenText(target.path.c_str(), &own)) return {};
    return Leftovers(own, remove);
}

std::vector<std::string> PlatformFindLeftoverReplacements(const char* path) {
    std::wstring wide;
    std::wstring own;
    if (!WidenText(path, &wide)) return {};
    const HANDLE file = OpenShared(wide, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) return {};
    const bool named = FinalPath(file, &own) || ListedPath(wide, file, &own);
    CloseHandle(file);
    return named ? Leftovers(own, false) : std::vector<std::string>{};
}

namespace {

// The target opened anew for a write in place. Every read and write goes
// through this handle: it holds the byte-range lock, which other handles,
// this process's own among them, cannot read through.
class WindowsInPlaceFile final : public InPlaceFile {
public:
    WindowsInPlaceFile(HANDLE file, std::wstring directory) : file_(file), directory_(std::move(directory)) {}

    long ReadAt(std::uint64_t offset, char* buffer, std::size_t size, SystemFailure* failure) override {
        return ReadFileAt(file_, offset, buffer, size, failure);
    }

    bool WriteAt(std::uint64_t offset, std::string_view bytes, SystemFailure* failure) override {
        for (std::size_t done = 0; done < bytes.size();) {
            OVERLAPPED at = At(offset + done);
            const std::size_t left = bytes.size() - done;
            const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
            DWORD count = 0;
            if (WriteFile(file_, bytes.data() + done, chunk, &count, &at) == 0 || count == 0) {
                *failure = ErrorFailure(SystemStep::kWriteInPlace, GetLastError());
                return false;
            }
            done += count;
        }
        return true;
    }

    bool Length(std::uint64_t* length, SystemFailure* failure) override {
        LARGE_INTEGER size;
        if (GetFileSizeEx(file_, &size) == 0) {
            *failure = ErrorFailure(SystemStep::kExamine, GetLastError());
            return false;
        }
        *length = static_cast<std::uint64_t>(size.QuadPart);
        return true;
    }

    bool SetLength(std::uint64_t length, SystemFailure* failure) override {
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(length);
        if (SetFilePointerEx(file_, end, nullptr, FILE_BEGIN) == 0 || SetEndOfFile(file_) == 0) {
            *failure = ErrorFailure(SystemStep::kSetLength, GetLastError());
            return false;
        }
        return true;
    }

    // NTFS takes room ahead only with the length: the one write finds out,
    // and a full disk there puts the old bytes back.
    bool Reserve(std::uint64_t, std::uint64_t, SystemFailure*) override { return true; }

    bool HasRoom(std::uint64_t length, std::uint64_t newLength, SystemFailure* failure) override {
        FILE_STORAGE_INFO storage = {};
        if (GetFileInformationByHandleEx(file_, FileStorageInfo, &storage, sizeof storage) == 0) return true;
        ULARGE_INTEGER free = {};
        if (GetDiskFreeSpaceExW(directory_.c_str(), &free, nullptr, nullptr) == 0) return true;
        const std::uint64_t unit =
            storage.PhysicalBytesPerSectorForPerformance > 0 ? storage.PhysicalBytesPerSectorForPerformance : 4096;
        const std::uint64_t needed = ((newLength + unit - 1) / unit - (length + unit - 1) / unit) * unit;
        if (needed <= free.QuadPart) return true;
        *failure = ErrorFailure(SystemStep::kReserve, ERROR_DISK_FULL);
        return false;
    }

private:
    HANDLE file_;
    std::wstring directory_;  // for the disk's free room, with a separator at its end
};

}  // namespace

bool PlatformSeesEveryAttribute() { return true; }

void PlatformHoldInterruptsAfterChanges() {}

void PlatformReleaseHeldInterrupts() {}

InPlaceResult PlatformRewriteInPlace(const EditTarget& target, std::uint64_t offset, std::uint64_t oldLength,
                                     std::string_view bytes, bool tryOnly, SystemFailure* failure) {
    std::wstring wide;
    if (!WidenText(target.path.c_str(), &wide)) {
        *failure = UnnameableFailure(SystemStep::kOpenForWriting);
        return InPlaceResult::kFailed;
    }
    // As PlatformWriteInPlace: a forced write lifts the read-only attribute
    // for the write alone, and a trial opens a read-only file for reading.
    const DWORD readOnly = tryOnly ? INVALID_FILE_ATTRIBUTES : ClearReadOnly(wide);
    const DWORD access = tryOnly && target.readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const HANDLE file = OpenShared(wide, access);
    InPlaceResult result = InPlaceResult::kFailed;
    // Everything from `offset` up to the editors' lock, which this
    // process holds through the target's handle.
    OVERLAPPED at = At(offset);
    const std::uint64_t lockLength = (std::uint64_t{kLockOffsetHigh} << 32) - offset;
    const auto lengthLow = static_cast<DWORD>(lockLength & 0xFFFFFFFFu);
    const auto lengthHigh = static_cast<DWORD>(lockLength >> 32);
    if (file == INVALID_HANDLE_VALUE) {
        *failure = ErrorFailure(SystemStep::kOpenForWriting, GetLastError());
    } else if (!SameFile(file, Handle(target))) {
        *failure = StepFailure(SystemStep::kReplacedMeanwhile);
    } else if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, lengthLow, lengthHigh, &at) ==
               0) {
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION) {
            result = InPlaceResult::kRangeLocked;
        } else {
            *failure = ErrorFailure(SystemStep::kLockRange, error);
        }
    } else {
        // A Ctrl+C meanwhile is noted, not acted on, until the bytes are
        // where they belong.
        SetConsoleCtrlHandler(NoteInterrupt, TRUE);
        WindowsInPlaceFile rewritten(file, wide.substr(0, wide.find_last_of(L"\\/") + 1));
        result = tryOnly ? CheckRewriteInPlace(rewritten, offset, oldLength, bytes.size(), failure)
                         : RewriteInPlace(rewritten, offset, oldLength, bytes, failure);
        // Flushed whatever the file holds now: the old bytes put back are
        // to reach the disk too.
        if (!tryOnly && result != InPlaceResult::kTooFar && FlushFileBuffers(file) == 0 &&
            result == InPlaceResult::kWritten) {
            *failure = ErrorFailure(SystemStep::kFlush, GetLastError());
            result = InPlaceResult::kFailed;
        }
        UnlockFileEx(file, 0, lengthLow, lengthHigh, &at);
        SetConsoleCtrlHandler(NoteInterrupt, FALSE);
    }
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    RestoreReadOnly(wide, readOnly);
    return result;
}
