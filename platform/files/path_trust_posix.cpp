#include "path_trust_posix.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "account_names_posix.h"

namespace {

class Trust {
public:
    explicit Trust(uid_t fileOwner) : fileOwner_(fileOwner), self_(geteuid()) {}

    bool Trusted(uid_t user) const { return user == 0 || user == fileOwner_ || user == self_; }
    uid_t self() const { return self_; }

private:
    uid_t fileOwner_;
    uid_t self_;
};

// A member of `group` whom `trust` does not cover: one the group database
// lists, or one whose own group it is. -1 when the system does not know the
// group, whose members then cannot be told; none when all are trusted.
std::optional<std::int64_t> Outsider(gid_t group, const Trust& trust) {
    std::optional<std::int64_t> outsider;
    const bool known = WithLookupBuffer([&](char* buffer, std::size_t size, bool* found) {
        struct group entry;
        struct group* result = nullptr;
        const int error = getgrgid_r(group, &entry, buffer, size, &result);
        *found = result != nullptr;
        for (char** member = result != nullptr ? entry.gr_mem : nullptr;
             member != nullptr && *member != nullptr && !outsider; ++member) {
            const struct passwd* user = getpwnam(*member);
            if (user != nullptr && !trust.Trusted(user->pw_uid)) outsider = user->pw_uid;
        }
        return error;
    });
    if (!known) return -1;
    if (outsider) return outsider;
    // The tool is single-threaded: the user database's own enumeration.
    setpwent();
    while (const struct passwd* user = getpwent()) {
        if (user->pw_gid == group && !trust.Trusted(user->pw_uid)) {
            outsider = user->pw_uid;
            break;
        }
    }
    endpwent();
    return outsider;
}

PathHazard Hazard(PathHazardKind kind, const WayStep& step, std::int64_t user) {
    PathHazard hazard;
    hazard.kind = kind;
    hazard.path = step.path;
    hazard.user = user;
    if (user >= 0) hazard.userName = UserName(static_cast<uid_t>(user));
    return hazard;
}

PathHazard LinkHazard(const WayStep& step, const Trust& trust) {
    if (!trust.Trusted(step.owner)) return Hazard(PathHazardKind::kLinkOwner, step, step.owner);
    const bool stickyForAll = (step.directoryMode & S_ISVTX) != 0 && (step.directoryMode & S_IWOTH) != 0;
    if (stickyForAll && step.owner != step.directoryOwner && step.owner != trust.self()) {
        PathHazard hazard = Hazard(PathHazardKind::kLinkInStickyDirectory, step, step.owner);
        hazard.directoryOwner = step.directoryOwner;
        hazard.directoryOwnerName = UserName(step.directoryOwner);
        return hazard;
    }
    return {};
}

PathHazard DirectoryHazard(const WayStep& step, const Trust& trust) {
    if (!trust.Trusted(step.owner)) return Hazard(PathHazardKind::kDirectoryOwner, step, step.owner);
    if ((step.mode & S_ISVTX) != 0) return {};
    if ((step.mode & S_IWOTH) != 0) return Hazard(PathHazardKind::kWritableByAll, step, -1);
    if ((step.mode & S_IWGRP) != 0) {
        if (const auto outsider = Outsider(step.group, trust)) {
            PathHazard hazard = Hazard(PathHazardKind::kWritableByGroup, step, *outsider);
            hazard.group = step.group;
            hazard.groupName = GroupName(step.group);
            return hazard;
        }
    }
    return {};
}

}  // namespace

PathHazard FirstPathHazard(const std::vector<WayStep>& way, uid_t fileOwner) {
    const Trust trust(fileOwner);
    for (const WayStep& step : way) {
        PathHazard hazard = step.link ? LinkHazard(step, trust) : DirectoryHazard(step, trust);
        if (hazard.kind != PathHazardKind::kNone) return hazard;
    }
    return {};
}
