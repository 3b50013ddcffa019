#include "platform/files/path_trust_posix.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "platform/files/account_names_posix.h"
#include "platform/files/file_permissions_posix.h"

namespace {

// The users a directory's writers may be without making it unsafe: root,
// this process's user and the directory's owner.
class Trusted {
public:
    Trusted(const WayTrust& trust, uid_t directoryOwner) : self_(trust.self), owner_(directoryOwner) {}

    bool operator()(uid_t user) const { return user == 0 || user == self_ || user == owner_; }

private:
    uid_t self_;
    uid_t owner_;
};

// A member of `group` whom `trusted` does not cover: one the group database
// lists, or one whose own group it is. -1 when the system does not know the
// group, whose members then cannot be told; none when all are trusted.
std::optional<std::int64_t> Outsider(gid_t group, const Trusted& trusted) {
    std::optional<std::int64_t> outsider;
    const bool known = WithLookupBuffer([&](char* buffer, std::size_t size, bool* found) {
        struct group entry;
        struct group* result = nullptr;
        const int error = getgrgid_r(group, &entry, buffer, size, &result);
        *found = result != nullptr;
        for (char** member = result != nullptr ? entry.gr_mem : nullptr;
             member != nullptr && *member != nullptr && !outsider; ++member) {
            const struct passwd* user = getpwnam(*member);
            // A member the user database does not know cannot be told
            // apart from anyone.
            if (user == nullptr) outsider = -1;
            if (user != nullptr && !trusted(user->pw_uid)) outsider = user->pw_uid;
        }
        return error;
    });
    if (!known) return -1;
    if (outsider) return outsider;
    // The tool is single-threaded: the user database's own enumeration.
    setpwent();
    while (const struct passwd* user = getpwent()) {
        if (user->pw_gid == group && !trusted(user->pw_uid)) {
            outsider = user->pw_uid;
            break;
        }
    }
    endpwent();
    return outsider;
}

PathHazard Hazard(PathHazardKind kind, const std::string& path, std::int64_t user) {
    PathHazard hazard;
    hazard.kind = kind;
    hazard.path = path;
    hazard.user = user;
    if (user >= 0) hazard.userName = UserName(static_cast<uid_t>(user));
    return hazard;
}

void NameDirectoryOwner(PathHazard* hazard, const WayStep& step) {
    hazard->directory = step.directoryPath;
    hazard->directoryOwner = step.directoryOwner;
    hazard->directoryOwnerName = UserName(step.directoryOwner);
}

void NameGroup(PathHazard* hazard, gid_t group) {
    hazard->group = group;
    hazard->groupName = GroupName(group);
}

// A step from a directory of a user other than root (and this user) into
// an entry of another user: the directory's owner could put any entry of
// theirs there, and theirs is not the entry's owner's.
bool UnsafeEntry(uid_t directoryOwner, uid_t entryOwner, const WayTrust& trust) {
    return directoryOwner != 0 && directoryOwner != trust.self && entryOwner != directoryOwner;
}

bool HoldsGroup(const WayTrust& trust, gid_t group) {
    return std::find(trust.groups.begin(), trust.groups.end(), group) != trust.groups.end();
}

// Writers of a directory through `group`: none that matter in the
// directory of this user's team, else the first member not trusted.
std::optional<std::int64_t> GroupWriter(const WayStep& step, gid_t group, const Trusted& trusted,
                                        const WayTrust& trust) {
    const bool team = trust.self != 0 && (step.mode & S_ISGID) != 0 && group == step.group && HoldsGroup(trust, group);
    if (team) return std::nullopt;
    return Outsider(group, trusted);
}

PathHazard GroupHazard(PathHazardKind kind, const WayStep& step, gid_t group, const Trusted& trusted,
                       const WayTrust& trust) {
    const auto writer = GroupWriter(step, group, trusted, trust);
    if (!writer) return {};
    PathHazard hazard = Hazard(kind, step.path, *writer);
    NameGroup(&hazard, group);
    return hazard;
}

// Who beyond the owner the directory's access control list lets write:
// named users and groups through the mask. The owning group's and others'
// entries are the mode's group and other bits.
PathHazard AclHazard(const WayStep& step, const Trusted& trusted, const WayTrust& trust) {
    if (step.aclReading == AclReading::kUnknown) return Hazard(PathHazardKind::kAclUnknown, step.path, -1);
    std::vector<AclEntry> entries;
    if (step.aclReading != AclReading::kRead) return {};
    if (!ParseAccessAcl(step.acl, &entries)) return Hazard(PathHazardKind::kAclUnknown, step.path, -1);
    std::uint16_t mask = kAclRead | kAclWrite;
    for (const AclEntry& entry : entries) {
        if (entry.tag == kAclMask) mask = entry.permissions;
    }
    for (const AclEntry& entry : entries) {
        if ((entry.permissions & mask & kAclWrite) == 0) continue;
        if (entry.tag == kAclNamedUser && !trusted(entry.id)) {
            return Hazard(PathHazardKind::kWritableByAclUser, step.path, entry.id);
        }
        if (entry.tag == kAclNamedGroup) {
            PathHazard hazard = GroupHazard(PathHazardKind::kWritableByAclGroup, step, entry.id, trusted, trust);
            if (hazard.kind != PathHazardKind::kNone) return hazard;
        }
    }
    return {};
}

PathHazard DirectoryHazard(const WayStep& step, const WayTrust& trust) {
    if (step.entered && UnsafeEntry(step.directoryOwner, step.owner, trust)) {
        PathHazard hazard = Hazard(PathHazardKind::kOwnerChange, step.path, step.owner);
        NameDirectoryOwner(&hazard, step);
        return hazard;
    }
    if ((step.mode & S_ISVTX) != 0) return {};
    const Trusted trusted(trust, step.owner);
    if ((step.mode & S_IWOTH) != 0) return Hazard(PathHazardKind::kWritableByAll, step.path, -1);
    // With an access control list the group bits are its mask, which the
    // owning group's entry may fill with less: judged by the bits all the
    // same, the stricter reading.
    if ((step.mode & S_IWGRP) != 0) {
        PathHazard hazard = GroupHazard(PathHazardKind::kWritableByGroup, step, step.group, trusted, trust);
        if (hazard.kind != PathHazardKind::kNone) return hazard;
    }
    return AclHazard(step, trusted, trust);
}

PathHazard LinkHazard(const WayStep& step, const WayTrust& trust) {
    if (step.owner == 0 || step.owner == trust.self || step.owner == step.directoryOwner) return {};
    PathHazard hazard = Hazard(PathHazardKind::kLinkOwner, step.path, step.owner);
    NameDirectoryOwner(&hazard, step);
    return hazard;
}

}  // namespace

WayTrust OwnWayTrust() {
    WayTrust trust;
    trust.self = geteuid();
    trust.groups.push_back(getegid());
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = getgroups(count, groups.data());
        if (got > 0) trust.groups.insert(trust.groups.end(), groups.begin(), groups.begin() + got);
    }
    return trust;
}

PathHazard FirstPathHazard(const std::vector<WayStep>& way, uid_t fileOwner, const std::string& filePath,
                           const WayTrust& trust) {
    for (const WayStep& step : way) {
        PathHazard hazard = step.link ? LinkHazard(step, trust) : DirectoryHazard(step, trust);
        if (hazard.kind != PathHazardKind::kNone) return hazard;
    }
    if (!way.empty() && UnsafeEntry(way.back().owner, fileOwner, trust)) {
        PathHazard hazard = Hazard(PathHazardKind::kOwnerChange, filePath, fileOwner);
        hazard.directory = way.back().path;
        hazard.directoryOwner = way.back().owner;
        hazard.directoryOwnerName = UserName(way.back().owner);
        return hazard;
    }
    // A link of another user chose where the way goes on: it must end in
    // that user's own directory or at their own file. Else the way is that
    // user's choice of a file they could not change themselves.
    for (const WayStep& step : way) {
        if (!step.link || step.owner == 0 || step.owner == trust.self) continue;
        if (way.back().owner == step.owner || fileOwner == step.owner) continue;
        PathHazard hazard = Hazard(PathHazardKind::kOwnerChange, filePath, fileOwner);
        hazard.directory = step.path;
        hazard.directoryOwner = step.owner;
        hazard.directoryOwnerName = UserName(step.owner);
        hazard.throughLink = true;
        return hazard;
    }
    return {};
}
