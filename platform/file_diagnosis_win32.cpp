/*
 * Windows side of the open diagnosis: the path is widened, its attributes tell the missing and
 * directory cases, and a trial CreateFileW reports the rest, with ProblemOf mapping each system
 * error code to a problem kind.
 */
#include <windows.h>

#include "file_diagnosis.h"
#include "wide_text_win32.h"

namespace {

OpenProblem ProblemOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH: return OpenProblem::kMissing;
        case ERROR_ACCESS_DENIED: return OpenProblem::kNoPermission;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return OpenProblem::kInUse;
        default: return OpenProblem::kOther;
    }
}

}  // namespace

OpenProblem PlatformDiagnoseOpen(const char* path) {
    std::wstring wide;
    // A path that cannot be widened is reported as missing, with no system call made.
    if (!WidenText(path, &wide)) return OpenProblem::kMissing;
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ProblemOf(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return OpenProblem::kIsDirectory;
    // Every share mode is offered, so the open fails as in use only when another handle already
    // open on the file shares too little (ERROR_SHARING_VIOLATION).
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ProblemOf(GetLastError());
    CloseHandle(file);
    return OpenProblem::kNone;
}
