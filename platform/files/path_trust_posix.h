#pragma once

// Who controls the way to a file: the rule sudoedit applies to the
// directories of the files it edits, and the rule by which the kernel's
// protected_symlinks follows links in sticky directories, for a walk the
// tool makes itself (path_walk_posix.h), where the kernel never sees the
// links. Inside platform/ only; POSIX builds.

#include <sys/types.h>

#include <vector>

#include "path_walk_posix.h"
#include "platform_files.h"

// The first directory or link on `way` through which a user other than
// root, `fileOwner` and this process's user could put another directory or
// file in the way:
// - a directory that belongs to another user;
// - a directory without the sticky bit that every user may write, or that
//   a group may write which has another user as a member (or whose members
//   the system does not tell);
// - a link that belongs to another user, or that lies in a sticky
//   directory every user may write and belongs neither to the directory's
//   owner nor to this user.
// A sticky directory lets no one rename or remove another's entries, so
// its entries are judged each on its own.
PathHazard FirstPathHazard(const std::vector<WayStep>& way, uid_t fileOwner);
