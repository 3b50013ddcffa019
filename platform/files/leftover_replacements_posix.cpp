#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/path_walk_posix.h"
#include "platform/files/platform_files.h"
#include "platform/files/replacement_file.h"

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The names in the open directory `directory` that are names of replacements
// beside `fileName`. Listed whole before any is examined, as a removal
// during the listing may hide or repeat entries.
std::vector<std::string> ReplacementNames(int directory, const std::string& fileName) {
    std::vector<std::string> names;
    // A description of its own, read from its start whatever the
    // directory's handle read before.
    const int listing = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return names;
    DIR* entries = fdopendir(listing);
    if (entries == nullptr) {
        close(listing);
        return names;
    }
    while (const dirent* entry = readdir(entries)) {
        if (IsReplacementName(fileName, entry->d_name)) names.emplace_back(entry->d_name);
    }
    closedir(entries);
    return names;
}

// Whether the entry `name` of `directory` is a replacement that no writer
// holds, and with `remove` removes it. Only a regular file of one name
// that belongs to `fileOwner` or this user is opened, without following a
// link and without waiting (a FIFO or a device put there is never opened
// as one: the open must find the file just looked at); the lock tells
// whether its writer lives. Once locked, the name must still lead to it.
bool IsLeftover(int directory, const std::string& name, uid_t fileOwner, bool remove) {
    struct stat named;
    if (fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_nlink != 1 || (named.st_uid != fileOwner && named.st_uid != geteuid())) {
        return false;
    }
    const int file = openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat opened;
    struct stat again;
    bool leftover = fstat(file, &opened) == 0 && SameFile(named, opened) &&
                    flock(file, (remove ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 &&
                    fstatat(directory, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(again, opened);
    if (leftover && remove) leftover = unlinkat(directory, name.c_str(), 0) == 0;
    close(file);
    return leftover;
}

std::vector<std::string> Leftovers(int directory, const std::string& fileName, const std::string& filePath,
                                   bool remove) {
    struct stat file;
    std::vector<std::string> found;
    if (fstatat(directory, fileName.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) return found;
    const std::size_t slash = filePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : filePath.substr(0, slash + 1);
    for (const std::string& name : ReplacementNames(directory, fileName)) {
        if (IsLeftover(directory, name, file.st_uid, remove)) found.push_back(folder + name);
    }
    return found;
}

}  // namespace

std::vector<std::string> PlatformLeftoverReplacements(const EditTarget& target, bool remove) {
    return Leftovers(static_cast<int>(target.directories.back()), target.name, target.path, remove);
}

std::vector<std::string> PlatformFindLeftoverReplacements(const char* path) {
    WalkedPath walked;
    if (!WalkToFile(path, &walked)) return {};
    std::vector<std::string> found = Leftovers(walked.directory, walked.name, walked.path, false);
    close(walked.directory);
    return found;
}
