#include "platform/files/path_walk_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

// As the kernel: a path that takes more links is taken for a loop.
constexpr int kMostLinks = 40;

// The names of `text`, last first, so that the next one is at the back.
void PushNames(const std::string& text, std::vector<std::string>* names) {
    std::vector<std::string> forward;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t slash = text.find('/', at);
        const std::size_t end = slash == std::string::npos ? text.size() : slash;
        forward.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    names->insert(names->end(), forward.rbegin(), forward.rend());
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += "/" + part;
    return text.empty() ? "/" : text;
}

// The target of the symbolic link open (O_PATH) as `link`.
bool LinkTarget(int link, std::string* target) {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = readlinkat(link, "", buffer.data(), buffer.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            target->assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The access control list of the directory open (O_PATH) as `directory`.
// Such a descriptor reads no attributes itself: they are read through its
// name in /proc, else through the directory opened for reading.
AclReading ReadDirectoryAcl(int directory, std::string* acl) {
    constexpr char kName[] = "system.posix_acl_access";
    const std::string proc = "/proc/self/fd/" + std::to_string(directory);
    int readable = -1;
    const auto read = [&](char* buffer, std::size_t size) {
        return readable >= 0 ? fgetxattr(readable, kName, buffer, size) : getxattr(proc.c_str(), kName, buffer, size);
    };
    if (getxattr(proc.c_str(), kName, nullptr, 0) < 0 && errno == ENOENT) {
        readable = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (readable < 0) return AclReading::kUnknown;
    }
    AclReading reading = AclReading::kUnknown;
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            if (errno == ENODATA || errno == ENOTSUP) reading = AclReading::kNone;
            break;
        }
        acl->assign(static_cast<std::size_t>(size), '\0');
        const ssize_t length = size == 0 ? 0 : read(acl->data(), acl->size());
        if (length < 0 && errno == ERANGE) continue;  // it grew meanwhile
        if (length >= 0) {
            acl->resize(static_cast<std::size_t>(length));
            reading = AclReading::kRead;
        }
        break;
    }
    if (readable >= 0) close(readable);
    if (reading != AclReading::kRead) acl->clear();
    return reading;
}

// One walk: the directory it stands in and how that reads.
class Walk {
public:
    ~Walk() {
        if (directory_ >= 0) close(directory_);
    }

    bool Start(bool absolute, WalkedPath* walked) {
        walked_ = walked;
        shown_.clear();
        if (!absolute) {
            std::string here(PATH_MAX, '\0');
            if (getcwd(here.data(), here.size()) != nullptr) {
                here.resize(here.find('\0'));
                std::vector<std::string> names;
                PushNames(here.substr(1), &names);
                shown_.assign(names.rbegin(), names.rend());
                if (shown_.size() == 1 && shown_[0].empty()) shown_.clear();
            }
        }
        return Enter(openat(AT_FDCWD, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC), false);
    }

    // Steps to the directory `entry` has open: one a name of this one
    // leads to, or ("..") the one that holds this one (both `entered`), or
    // a directory to start from. Fails with errno.
    bool Enter(int entry, bool entered, const std::string& left = {}) {
        if (entry < 0) return false;
        struct stat status;
        if (fstat(entry, &status) != 0) {
            const int error = errno;
            close(entry);
            errno = error;
            return false;
        }
        WayStep step;
        step.path = Joined(shown_);
        step.owner = status.st_uid;
        step.group = status.st_gid;
        step.mode = status.st_mode;
        step.entered = entered;
        step.directoryOwner = directoryStatus_.st_uid;
        step.directoryPath = left;
        step.aclReading = ReadDirectoryAcl(entry, &step.acl);
        if (directory_ >= 0) close(directory_);
        directory_ = entry;
        directoryStatus_ = status;
        walked_->way.push_back(std::move(step));
        return true;
    }

    bool EnterNamed(int entry, const std::string& name) {
        const std::string left = Joined(shown_);
        shown_.push_back(name);
        return Enter(entry, true, left);
    }

    bool Up() {
        const std::string left = Joined(shown_);
        if (!shown_.empty()) shown_.pop_back();
        return Enter(openat(directory_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC), true, left);
    }

    bool Restart() {
        shown_.clear();
        return Enter(openat(AT_FDCWD, "/", O_PATH | O_DIRECTORY | O_CLOEXEC), false);
    }

    int directory() const { return directory_; }
    const struct stat& directoryStatus() const { return directoryStatus_; }
    std::vector<std::string>& shown() { return shown_; }

    // Hands the directory over, open for reading where this user may, for
    // a flush of the directory: O_PATH opens only name it.
    int Release() {
        const int readable = openat(directory_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (readable < 0) {
            const int kept = directory_;
            directory_ = -1;
            return kept;
        }
        close(directory_);
        directory_ = -1;
        return readable;
    }

private:
    WalkedPath* walked_ = nullptr;
    int directory_ = -1;
    struct stat directoryStatus_ = {};
    std::vector<std::string> shown_;
};

}  // namespace

bool WalkToFile(const char* path, WalkedPath* walked) {
    walked->way.clear();
    if (*path == '\0') {
        errno = ENOENT;
        return false;
    }
    std::vector<std::string> names;
    PushNames(path, &names);
    Walk walk;
    if (!walk.Start(path[0] == '/', walked)) return false;
    int links = 0;
    while (!names.empty()) {
        const std::string name = names.back();
        names.pop_back();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!walk.Up()) return false;
            continue;
        }
        const int entry = openat(walk.directory(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat status;
        if (entry < 0) return false;
        if (fstat(entry, &status) != 0) {
            const int error = errno;
            close(entry);
            errno = error;
            return false;
        }
        if (S_ISDIR(status.st_mode)) {
            if (!walk.EnterNamed(entry, name)) return false;
            continue;
        }
        if (S_ISLNK(status.st_mode)) {
            std::string target;
            const bool read = ++links <= kMostLinks && LinkTarget(entry, &target);
            const int error = links > kMostLinks ? ELOOP : errno;
            close(entry);
            if (!read) {
                errno = error;
                return false;
            }
            std::vector<std::string> shown = walk.shown();
            WayStep step;
            step.link = true;
            step.directoryPath = Joined(shown);
            shown.push_back(name);
            step.path = Joined(shown);
            step.owner = status.st_uid;
            step.group = status.st_gid;
            step.mode = status.st_mode;
            step.entered = true;
            step.directoryOwner = walk.directoryStatus().st_uid;
            walked->way.push_back(std::move(step));
            if (target.empty()) {
                errno = ENOENT;
                return false;
            }
            PushNames(target, &names);
            if (target[0] == '/' && !walk.Restart()) return false;
            continue;
        }
        close(entry);
        // A file with more of the path after it ("file/", "file/x").
        if (!names.empty()) {
            errno = ENOTDIR;
            return false;
        }
        walk.shown().push_back(name);
        walked->name = name;
        walked->path = Joined(walk.shown());
        walked->mode = status.st_mode;
        walked->directory = walk.Release();
        return true;
    }
    // The path ends in a directory.
    errno = EISDIR;
    return false;
}
