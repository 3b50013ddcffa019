#pragma once

// A link seam under the platform code, for tests that must see what it asks
// of the system, in what order, step in between, or make a call fail: this
// test binary defines the calls below itself, so the calls of the code
// linked into it come here first and then go on to the C library. POSIX
// builds only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One call: fsync, pread, pwrite, fallocate, ftruncate, flock; openat,
// fstatat, faccessat, readlinkat, unlinkat, renameat, renameat2 and rename,
// whose names relative to a directory descriptor are made whole with the
// path that descriptor is open on.
struct SystemCall {
    std::string name;      // "fsync", "openat", "renameat", ...
    std::string path;      // the file the call is about; renames: the old name
    std::string to;        // renames: the new name
    int flags = 0;         // openat, renameat2: its flags; fallocate: its mode
    std::size_t size = 0;  // pwrite, fallocate: the bytes it covers; ftruncate: the length
};

// Records every call from now on, forgetting earlier ones.
void StartSystemCallLog();
std::vector<SystemCall> StopSystemCallLog();

// From now on `hook` is told of each call before it is made (an empty one:
// none); calls the hook makes itself are not told.
void SetSystemCallHook(std::function<void(const SystemCall& call)> hook);

// From now on `decide` is asked before each pwrite, fallocate and ftruncate
// (an empty one: none fails): the error it gives (0: none) makes the call
// fail with it, nothing done.
void SetSystemCallFailure(std::function<int(const SystemCall& call)> decide);

// From now on every pread fails with `error` (0: none fails).
void FailReadsWith(int error);

// From now on every openat that would create a file fails with `error`
// (0: none fails), as in a directory this user may not write.
void FailCreatesWith(int error);
