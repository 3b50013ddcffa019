#pragma once

// The names the user and group databases give to numbers. Inside platform/
// only; POSIX builds.

#include <sys/types.h>

#include <cerrno>
#include <string>

// Empty where the database has no entry.
std::string UserName(uid_t user);
std::string GroupName(gid_t group);

// Calls `lookup(buffer, size, &found)` with a buffer that grows while the
// answer does not fit (ERANGE): true when it found an entry.
template <typename Lookup>
bool WithLookupBuffer(Lookup lookup) {
    std::string buffer(1024, '\0');
    for (;;) {
        bool found = false;
        const int error = lookup(buffer.data(), buffer.size(), &found);
        if (error != ERANGE) return error == 0 && found;
        buffer.resize(buffer.size() * 2);
    }
}
