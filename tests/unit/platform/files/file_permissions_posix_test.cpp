// What a file's mode and access control list grant: who may hold up an
// edit with the editors' lock (a writer), and who beyond the owner and the
// group may read a file of secrets. POSIX builds only.

#include "platform/files/file_permissions_posix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The stranger differs from the owner in both user and group. The stranger can therefore gain
// access only through the bits for others, a supplementary group, or a named ACL entry.
constexpr uid_t kOwner = 1000;
constexpr gid_t kGroup = 1000;
constexpr uid_t kStranger = 2000;
constexpr gid_t kStrangersGroup = 2000;

// A regular file with the given permission bits, owned by kOwner and kGroup, with every other
// field zero.
struct stat Status(mode_t mode) {
    struct stat status = {};
    status.st_mode = S_IFREG | mode;
    status.st_uid = kOwner;
    status.st_gid = kGroup;
    return status;
}

// The attribute's bytes, little-endian as the kernel hands them out.
std::string Acl(const std::vector<AclEntry>& entries) {
    // A four-byte header whose first byte is the version, 2. Then each entry takes eight bytes:
    // tag and permissions as 16-bit little-endian values, then the 32-bit id. For example,
    // {kAclNamedUser, 6, 0x12345678} ends in the bytes 78 56 34 12.
    std::string bytes = {2, 0, 0, 0};
    for (const AclEntry& entry : entries) {
        for (const unsigned value : {unsigned{entry.tag}, unsigned{entry.permissions}}) {
            bytes += static_cast<char>(value & 0xFF);
            bytes += static_cast<char>(value >> 8);
        }
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((entry.id >> shift) & 0xFF);
    }
    return bytes;
}

// owner rw, group r, others none, a named entry, and the mask.
std::string AclWith(AclEntry named, std::uint16_t mask) {
    return Acl({{kAclOwner, 6, 0}, named, {kAclOwningGroup, 4, 0}, {kAclMask, mask, 0}, {kAclOthers, 0, 0}});
}

FileCredentials Stranger(std::vector<gid_t> groups = {}) {
    FileCredentials who;
    who.user = kStranger;
    who.group = kStrangersGroup;
    who.groups = std::move(groups);
    return who;
}

TEST(JudgeWrite, TellsWhoMayWriteByModeAndAccessControlList) {
    FileCredentials owner = Stranger();
    owner.user = kOwner;
    FileCredentials root = Stranger();
    // overridesPermissions alone must let this non-owner write a 0400 file.
    root.overridesPermissions = true;
    // A named entry counts only through the mask: 6 & 4 = 4 leaves no write bit, while 2 & 6 = 2
    // keeps it. In 0646 a group member gets the group's read-only bits, not the others' rw. A
    // header with version 1 gives kUnknown even on a 0666 file.
    const struct {
        const char* what;
        FileCredentials who;
        mode_t mode;
        std::string acl;
        WriteVerdict verdict;
    } rows[] = {
        {"the owner of a read-only file may make it writable", owner, 0444, "", WriteVerdict::kMayWrite},
        {"CAP_DAC_OVERRIDE or CAP_FOWNER", root, 0400, "", WriteVerdict::kMayWrite},
        {"another user, by the bits for others", Stranger(), 0644, "", WriteVerdict::kMayNotWrite},
        {"every user", Stranger(), 0666, "", WriteVerdict::kMayWrite},
        {"a member of the group, as a supplementary group", Stranger({7, kGroup}), 0664, "", WriteVerdict::kMayWrite},
        {"the group's bits, not the others'", Stranger({kGroup}), 0646, "", WriteVerdict::kMayNotWrite},
        {"a named user", Stranger(), 0640, AclWith({kAclNamedUser, 6, kStranger}, 6), WriteVerdict::kMayWrite},
        {"a named user, the mask without write", Stranger(), 0640, AclWith({kAclNamedUser, 6, kStranger}, 4),
         WriteVerdict::kMayNotWrite},
        {"a named group", Stranger({kStrangersGroup}), 0640, AclWith({kAclNamedGroup, 6, kStrangersGroup}, 6),
         WriteVerdict::kMayWrite},
        {"a named group of the primary group", Stranger(), 0640, AclWith({kAclNamedGroup, 2, kStrangersGroup}, 6),
         WriteVerdict::kMayWrite},
        {"a named entry for someone else", Stranger(), 0640, AclWith({kAclNamedUser, 6, 3000}, 6),
         WriteVerdict::kMayNotWrite},
        {"a list in another form", Stranger(), 0666, std::string("\x01\x00\x00\x00", 4), WriteVerdict::kUnknown},
    };
    for (const auto& row : rows) {
        // An empty ACL string stands for a file without one, so the mode alone decides.
        EXPECT_EQ(JudgeWrite(row.who, Status(row.mode), row.acl), row.verdict) << row.what;
    }
}

TEST(JudgeReadBeyondOwnerAndGroup, FindsOthersAndNamedEntriesThatRead) {
    // A named user with read 4 under mask 0 reads nothing, and one with write-only 2 reads nothing
    // either. A named entry for the file's own group is no exposure beyond owner and group.
    const struct {
        const char* what;
        mode_t mode;
        std::string acl;
        ReadExposure kind;
        std::int64_t id;
    } rows[] = {
        {"0644", 0644, "", ReadExposure::kOthers, -1},
        {"0604", 0604, "", ReadExposure::kOthers, -1},
        {"0640", 0640, "", ReadExposure::kNone, -1},
        {"0600", 0600, "", ReadExposure::kNone, -1},
        {"a named user", 0640, AclWith({kAclNamedUser, 4, kStranger}, 4), ReadExposure::kNamedUser, kStranger},
        {"a named group", 0640, AclWith({kAclNamedGroup, 6, kStrangersGroup}, 6), ReadExposure::kNamedGroup,
         kStrangersGroup},
        {"a named user the mask keeps out", 0600, AclWith({kAclNamedUser, 4, kStranger}, 0), ReadExposure::kNone, -1},
        {"a named user who may only write", 0620, AclWith({kAclNamedUser, 2, kStranger}, 6), ReadExposure::kNone, -1},
        {"the file's own group, named", 0640, AclWith({kAclNamedGroup, 4, kGroup}, 4), ReadExposure::kNone, -1},
    };
    for (const auto& row : rows) {
        const FileExposure exposure = JudgeReadBeyondOwnerAndGroup(Status(row.mode), row.acl);
        EXPECT_EQ(exposure.kind, row.kind) << row.what;
        EXPECT_EQ(exposure.id, row.id) << row.what;
        // id is -1 whenever no named entry is the cause, and mode must echo the permission bits
        // passed in.
        EXPECT_EQ(exposure.mode, static_cast<std::uint32_t>(row.mode)) << row.what;
    }
}

TEST(ParseAccessAcl, TakesVersionTwoInWholeEntriesOnly) {
    std::vector<AclEntry> entries;
    // The named entry is entries[1] because AclWith puts it second. The id 0x12345678 shows that
    // all four id bytes are read, lowest first.
    ASSERT_TRUE(ParseAccessAcl(AclWith({kAclNamedUser, 6, 0x12345678}, 4), &entries));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[1].tag, kAclNamedUser);
    EXPECT_EQ(entries[1].permissions, 6);
    EXPECT_EQ(entries[1].id, 0x12345678u);
    // Each of these must be refused: empty input, a header cut to three bytes, version 3, and a
    // whole entry followed by one stray byte.
    for (const std::string& bytes : {std::string(), std::string("\x02\x00\x00", 3), std::string("\x03\x00\x00\x00", 4),
                                     Acl({{kAclOwner, 6, 0}}) + "x"}) {
        EXPECT_FALSE(ParseAccessAcl(bytes, &entries)) << testing::PrintToString(bytes);
    }
}

}  // namespace
