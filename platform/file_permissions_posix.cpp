/*
 * Judges, from a file's mode and its POSIX access ACL, whether anyone beyond the owner and owning
 * group may read it. ReadAccessAcl fetches the raw extended attribute, ParseAccessAcl splits it
 * into fixed-size little-endian entries, and JudgeReadBeyondOwnerAndGroup applies the mask to the
 * named entries.
 */
#include "file_permissions_posix.h"

#include <sys/xattr.h>

#include <cerrno>

namespace {

// Reads `size` bytes from `at` with the lowest byte first: bytes 0x34 0x12 with size 2 give
// 0x1234.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

std::string ReadAccessAcl(int descriptor) {
    constexpr char kName[] = "system.posix_acl_access";
    for (;;) {
        // A size query comes first; zero or a failure (no list, or no support for one) yields an
        // empty result.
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
    // A 4-byte header, then 8-byte entries of tag (2 bytes), permissions (2) and id (4); a header
    // value other than 2 or a ragged length is rejected, while 28 bytes hold 3 entries.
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
    if (acl.empty() || !ParseAccessAcl(acl, &entries)) return exposure;
    // Without a mask entry nothing is limited, so 07 passes every bit.
    std::uint16_t mask = 07;
    for (const AclEntry& entry : entries) {
        if (entry.tag == kAclMask) mask = entry.permissions;
    }
    for (const AclEntry& entry : entries) {
        if ((entry.permissions & mask & kAclRead) == 0) continue;
        // Entries naming the file's own owner or group add no one beyond them, so they are
        // skipped.
        if (entry.tag == kAclNamedUser && entry.id != status.st_uid) {
            exposure.kind = ReadExposure::kNamedUser;
        } else if (entry.tag == kAclNamedGroup && entry.id != status.st_gid) {
            exposure.kind = ReadExposure::kNamedGroup;
        } else {
            continue;
        }
        exposure.id = entry.id;
        return exposure;
    }
    return exposure;
}
