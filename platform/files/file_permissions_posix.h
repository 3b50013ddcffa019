#pragma once

// What a file's mode and access control list grant: who beyond its owner
// and its group may read it, and whether a process may write it. Pure
// judgements of what the system hands out (the file's status, its
// system.posix_acl_access attribute, a process's credentials), so that
// tests can give them any case. Inside platform/ only; POSIX builds.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_exposure.h"
#include "platform/files/platform_files.h"

// The attribute system.posix_acl_access as the kernel hands it out, all
// numbers little-endian:
//   header   4 bytes: version 2
//   entries  8 bytes each: tag (2 bytes), permissions (2: read 4, write 2,
//            execute 1), the user or group ID (4; named entries only)
// Tags: 0x01 the owner, 0x02 a named user, 0x04 the file's group, 0x08 a
// named group, 0x10 the mask, 0x20 others.
struct AclEntry {
    std::uint16_t tag = 0;
    std::uint16_t permissions = 0;
    std::uint32_t id = 0;
};

inline constexpr std::uint16_t kAclOwner = 0x01;
inline constexpr std::uint16_t kAclNamedUser = 0x02;
inline constexpr std::uint16_t kAclOwningGroup = 0x04;
inline constexpr std::uint16_t kAclNamedGroup = 0x08;
inline constexpr std::uint16_t kAclMask = 0x10;
inline constexpr std::uint16_t kAclOthers = 0x20;
inline constexpr std::uint16_t kAclRead = 4;
inline constexpr std::uint16_t kAclWrite = 2;

// The attribute of the file open as `descriptor`; empty where it has none,
// or its file system has no lists.
std::string ReadAccessAcl(int descriptor);

// False for bytes of another form (a version other than 2, a size that is
// no whole number of entries).
bool ParseAccessAcl(std::string_view bytes, std::vector<AclEntry>* entries);

// The credentials the system checks a process's file access with.
struct FileCredentials {
    uid_t user = 0;             // the file-system user ID
    gid_t group = 0;            // the file-system group ID
    std::vector<gid_t> groups;  // the supplementary groups
    // CAP_DAC_OVERRIDE (writes any file) or CAP_FOWNER (changes any file's
    // mode) in its effective set.
    bool overridesPermissions = false;
};

// Whether a process with `who` may write the file of `status`, or make it
// writable: its owner may change the mode, so the owner counts as a
// writer, as does a process that overrides permissions. `acl` is the
// system.posix_acl_access attribute, empty where the file has none; one
// that cannot be read makes the verdict kUnknown.
WriteVerdict JudgeWrite(const FileCredentials& who, const struct stat& status, std::string_view acl);

// Who beyond the file's owner and its group may read it: others by the
// mode (or the list's entry for others), else the first named user or
// named group (not the file's own) whose entry, with the mask, grants
// read. `mode`, `id` and the kind are set; names are the caller's.
FileExposure JudgeReadBeyondOwnerAndGroup(const struct stat& status, std::string_view acl);
