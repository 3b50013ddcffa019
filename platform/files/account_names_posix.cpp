/*
 * Turns user and group numbers into names with the reentrant getpwuid_r and getgrgid_r, each run
 * through WithLookupBuffer, which retries with a doubled buffer on ERANGE.
 */
#include "platform/files/account_names_posix.h"

#include <grp.h>
#include <pwd.h>

std::string UserName(uid_t user) {
    std::string name;
    WithLookupBuffer([&](char* buffer, std::size_t size, bool* found) {
        struct passwd entry;
        struct passwd* result = nullptr;
        const int error = getpwuid_r(user, &entry, buffer, size, &result);
        // The name is copied out while the buffer it points into still lives; with no entry it
        // stays empty.
        if (error == 0 && result != nullptr) name = entry.pw_name;
        *found = result != nullptr;
        return error;
    });
    return name;
}

std::string GroupName(gid_t group) {
    std::string name;
    WithLookupBuffer([&](char* buffer, std::size_t size, bool* found) {
        struct group entry;
        struct group* result = nullptr;
        const int error = getgrgid_r(group, &entry, buffer, size, &result);
        if (error == 0 && result != nullptr) name = entry.gr_name;
        *found = result != nullptr;
        return error;
    });
    return name;
}
