#pragma once

// A path resolved by the tool itself, one name at a time, each looked up
// in the directory the step before opened (openat with O_NOFOLLOW), and
// symbolic links read and followed here: no name is looked up twice, so an
// exchange of directories on the way between the steps cannot steer the
// walk, and every directory passed and every link followed is seen, for the
// judgement of who controls the way (path_trust_posix.h). Inside platform/
// only; POSIX builds.

#include <sys/types.h>

#include <string>
#include <vector>

// The access control list of a directory passed, as far as the system
// tells it.
enum class AclReading {
    kNone,     // the directory has none (or its file system has no lists)
    kRead,     // `acl` holds it
    kUnknown,  // it could not be read
};

// A directory passed, or a symbolic link followed, on the way to a file.
struct WayStep {
    bool link = false;
    std::string path;  // as the walk reached it: absolute, the links before it followed
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    // Reached from the directory before it, by a name or by "..": the
    // owner of that directory could have put it there. False for the
    // directory a walk starts in and the root an absolute link leads to.
    bool entered = false;
    uid_t directoryOwner = 0;  // that directory's owner: the one holding it, or for "..", the one left
    std::string directoryPath;
    AclReading aclReading = AclReading::kNone;  // a directory's system.posix_acl_access
    std::string acl;
};

struct WalkedPath {
    int directory = -1;  // the directory that holds the file, open (for reading where this user may)
    std::string name;    // the file's name in it: no link, no directory
    std::string path;    // the file's path as the walk reached it: absolute, links followed
    mode_t mode = 0;     // what the name is (a regular file, a FIFO, ...), found without opening it
    // Every directory passed and link followed, in order; the last is the
    // directory that holds the file.
    std::vector<WayStep> way;
};

// Walks `path` to the last name it holds, following symbolic links on the
// way and at the end (at most 40, as the kernel does), relative to the
// current directory unless it starts with "/". False with errno set
// (ENOENT, ENOTDIR, ELOOP, EACCES, EISDIR for a path that names a
// directory, ...), leaving nothing open.
bool WalkToFile(const char* path, WalkedPath* walked);
