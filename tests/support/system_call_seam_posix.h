#pragma once

// A link seam under the platform code, for tests that must see what it asks
// of the system, in what order, or make a call fail: this test binary
// defines fsync, rename and pread itself, so the calls of the code linked
// into it come here first and then go on to the C library. POSIX builds
// only.

#include <string>
#include <vector>

struct SystemCall {
    std::string name;  // "fsync", "rename"
    std::string path;  // fsync: the file the descriptor is open on; rename: the old name
    std::string to;    // rename: the new name
};

// Records every fsync and rename from now on, forgetting earlier ones.
void StartSystemCallLog();
std::vector<SystemCall> StopSystemCallLog();

// From now on every pread fails with `error` (0: none fails).
void FailReadsWith(int error);
