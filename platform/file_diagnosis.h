#pragma once

// Why a file cannot be opened for reading, asked after an open failed, so
// that the user learns the reason. file_diagnosis_posix.cpp or
// file_diagnosis_win32.cpp supplies it.

enum class OpenProblem {
    kNone,          // it opens (now)
    kMissing,       // nothing of that name, or a directory on the way is missing
    kNoPermission,  // this user may not read it, or not reach it
    kIsDirectory,
    kInUse,  // another program holds it without sharing (Windows)
    kOther,
};

OpenProblem PlatformDiagnoseOpen(const char* path);
