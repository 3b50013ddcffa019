/*
 * Evaluates POSIX permission bits together with a file's access ACL: JudgeWrite decides whether
 * given credentials may write, and JudgeReadBeyondOwnerAndGroup whether anyone besides owner and
 * owning group may read. Both take raw ACL bytes from ReadAccessAcl, split by ParseAccessAcl.
 */
#include "platform/files/file_permissions_posix.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>

namespace {

// Lowest byte first: bytes 0x06 0x00 with size 2 give 6.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Membership counts by the primary group or by any supplementary group in `who.groups`.
bool InGroup(const FileCredentials& who, gid_t group) {
    return who.group == group || std::find(who.groups.begin(), who.groups.end(), group) != who.groups.end();
}

// The mode's bits as the list's permissions: owner, group, others.
std::uint16_t ModeBits(const struct stat& status, int shift) {
    // A shift of 6, 3 or 0 selects owner, group or others bits; mode 0640 with shift 3 gives 4.
    return static_cast<std::uint16_t>((status.st_mode >> shift) & 07);
}

// The permissions `who`, not the file's owner, has by the access check of
// POSIX.1e: a named user's entry, else every group entry that matches
// (named ones and the file's group's, each limited by the mask; any one
// that grants suffices), else the entry for others.
std::uint16_t PermissionsOf(const FileCredentials& who, const struct stat& status,
                            const std::vector<AclEntry>& entries) {
    std::uint16_t mask = 07;
    for (const AclEntry& entry : entries) {
        if (entry.tag == kAclMask) mask = entry.permissions;
    }
    for (const AclEntry& entry : entries) {
        // A matching named-user entry decides alone, even where a group entry would grant more.
        if (entry.tag == kAclNamedUser && entry.id == who.user) return entry.permissions & mask;
    }
    bool groupMatched = false;
    std::uint16_t granted = 0;
    for (const AclEntry& entry : entries) {
        const bool matches = (entry.tag == kAclOwningGroup && InGroup(who, status.st_gid)) ||
                             (entry.tag == kAclNamedGroup && InGroup(who, entry.id));
        if (!matches) continue;
        groupMatched = true;
        granted |= entry.permissions & mask;
    }
    // Once any group entry matches, the entry for others is not consulted, even if it grants more.
    if (groupMatched) return granted;
    for (const AclEntry& entry : entries) {
        if (entry.tag == kAclOthers) return entry.permissions;
    }
    // A list with no entry for others falls back to the mode's bits for others.
    return ModeBits(status, 0);
}

}  // namespace

std::string ReadAccessAcl(int descriptor) {
    constexpr char kName[] = "system.posix_acl_access";
    for (;;) {
        const ssize_t size = fgetxattr(descriptor, kName, nullptr, 0);
        if (size <= 0) return "";
        std::string acl(static_cast<std::size_t>(size), '\0');
        const ssize_t length = fgetxattr(descriptor, kName, acl.data(), acl.size());
        if (length < 0 && errno == ERANGE) continue;  // it grew meanwhile
        if (length < 0) return "";
        acl.resize(static_cast<std::size_t>(length));
        return acl;
    }
}

bool ParseAccessAcl(std::string_view bytes, std::vector<AclEntry>* entries) {
    entries->clear();
    // A 4-byte header, then 8-byte entries (tag 2, permissions 2, id 4): 20 bytes parse as 2
    // entries, while 21 bytes fail, as does a header other than 2.
    if (bytes.size() < 4 || (bytes.size() - 4) % 8 != 0 || LittleEndian(bytes, 0, 4) != 2) return false;
    for (std::size_t at = 4; at < bytes.size(); at += 8) {
        AclEntry entry;
        entry.tag = static_cast<std::uint16_t>(LittleEndian(bytes, at, 2));
        entry.permissions = static_cast<std::uint16_t>(LittleEndian(bytes, at + 2, 2));
        entry.id = LittleEndian(bytes, at + 4, 4);
        entries->push_back(entry);
    }
    return true;
}

WriteVerdict JudgeWrite(const FileCredentials& who, const struct stat& status, std::string_view acl) {
    // The owner, and credentials that override permissions, are reported as able to write without
    // any bits being looked at.
    if (who.overridesPermissions || who.user == status.st_uid) return WriteVerdict::kMayWrite;
    std::vector<AclEntry> entries;
    // Bytes that do not parse give kUnknown, while no list at all falls through to the mode.
    if (!acl.empty() && !ParseAccessAcl(acl, &entries)) return WriteVerdict::kUnknown;
    std::uint16_t permissions;
    if (!entries.empty()) {
        permissions = PermissionsOf(who, status, entries);
    } else {
        // Without a list, a group member gets the group bits and anyone else the bits for others:
        // mode 0664 gives a non-member r--, so kMayNotWrite.
        permissions = InGroup(who, status.st_gid) ? ModeBits(status, 3) : ModeBits(status, 0);
    }
    return (permissions & kAclWrite) != 0 ? WriteVerdict::kMayWrite : WriteVerdict::kMayNotWrite;
}

FileExposure JudgeReadBeyondOwnerAndGroup(const struct stat& status, std::string_view acl) {
    FileExposure exposure;
    exposure.mode = static_cast<std::uint32_t>(status.st_mode & 07777);
    // Where the file has a list, the mode's bits for others are its entry
    // for others.
    if ((status.st_mode & S_IROTH) != 0) {
        exposure.kind = ReadExposure::kOthers;
        return exposure;
    }
    std::vector<AclEntry> entries;
    // Without a readable list, the mode's read bit for others, already clear here, was the only
    // way in, so kNone stands.
    if (acl.empty() || !ParseAccessAcl(acl, &entries)) return exposure;
    std::uint16_t mask = 07;
    for (const AclEntry& entry : entries) {
        if (entry.tag == kAclMask) mask = entry.permissions;
    }
    for (const AclEntry& entry : entries) {
        // The mask limits each entry: a named user with rw- still reads under mask r--, but not
        // under mask -w-.
        if ((entry.permissions & mask & kAclRead) == 0) continue;
        if (entry.tag == kAclNamedUser && entry.id != status.st_uid) {
            exposure.kind = ReadExposure::kNamedUser;
        } else if (entry.tag == kAclNamedGroup && entry.id != status.st_gid) {
            exposure.kind = ReadExposure::kNamedGroup;
        } else {
            continue;
        }
        // The first such entry decides; its id is kept so that a name can be looked up for it.
        exposure.id = entry.id;
        return exposure;
    }
    return exposure;
}
