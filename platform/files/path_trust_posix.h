#pragma once

// Who controls the way to a file, judged by the way alone: never by the
// file at its end, which whoever controls a directory on the way can
// choose. The rule of a safe path chase (a step from a directory of a user
// other than root into another user's entry is unsafe) and of the kernel's
// protected_symlinks (a link is followed only where its owner is trusted),
// for a walk the tool makes itself (path_walk_posix.h), where the kernel
// never sees the links. Inside platform/ only; POSIX builds.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/files/path_walk_posix.h"
#include "platform/files/platform_files.h"

// Who this process trusts on the way: root and itself (`self`, its
// effective user), and the groups it holds, for directories of its team.
struct WayTrust {
    uid_t self = 0;
    std::vector<gid_t> groups;  // its effective and supplementary groups
};

// This process's trust.
WayTrust OwnWayTrust();

// The first step on `way` (and then the step into the file, owned by
// `fileOwner`, at `filePath`) through which a user other than root, this
// process's user and the owner of the directory concerned could put
// another directory or file in the way:
// - an entry (a directory, a link or the file) that belongs to another
//   user than the directory it is reached from, where that directory
//   belongs to neither root nor this user;
// - a directory without the sticky bit that every user may write, that a
//   group may write which has another user as a member (or whose members
//   the system does not tell), or whose access control list lets another
//   user or such a group write (or cannot be read). A group of root's
//   edit counts when any member is a user other than root and the
//   directory's owner; a user other than root trusts, besides, the members
//   of a group it holds itself in a set-group-ID directory of that group
//   (its team's directory);
// - a link that belongs to neither root, the owner of the directory that
//   holds it, nor this user;
// - a link of a user other than root and this user (allowed above, in that
//   user's own directory) that leads to a file neither that user's nor in
//   a directory of theirs: the user chose a file they could not change
//   themselves.
// A sticky directory lets no one rename or remove another's entries, so
// its entries are judged each on its own. Group members are those of the
// group database and those whose own group it is: a user removed from a
// group keeps it in processes that still run.
PathHazard FirstPathHazard(const std::vector<WayStep>& way, uid_t fileOwner, const std::string& filePath,
                           const WayTrust& trust);
