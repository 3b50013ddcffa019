#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "account_names_posix.h"
#include "file_permissions_posix.h"
#include "platform_files.h"

namespace {

// The whole of `text` as a number in `base`.
template <typename Value>
bool ParseNumber(std::string_view text, int base, Value* number) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, *number, base);
    return !text.empty() && problem == std::errc() && stop == end;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(" \t\n");
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find_first_of(" \t\n"), line.size());
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return fields;
}

// A file of /proc whole, as far as it goes (such files are small).
bool ReadProcFile(const std::string& path, std::string* text) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    text->clear();
    char buffer[4096];
    ssize_t count;
    while ((count = read(file, buffer, sizeof buffer)) > 0 && text->size() < (std::size_t{1} << 20)) {
        text->append(buffer, static_cast<std::size_t>(count));
    }
    close(file);
    return count >= 0;
}

// A lock as /proc/locks has a line for it, and /proc/PID/fdinfo/FD after
// "lock:":
//   1: FLOCK  ADVISORY  WRITE 4242 fe:01:1234567 0 EOF
// with the process that took it, in this process's PID namespace (0 or -1
// when it is in none of them), the device's major and minor number in
// hexadecimal and the inode number. A lock waited for has "->" after the
// number, and is no lock held. A file system whose files report a device
// of their own (a Btrfs subvolume) matches no line: the holder then stays
// unknown, never a wrong one.
struct FlockLine {
    long process = 0;
    bool onFile = false;  // on the file of the status given
};

bool ParseFlockLine(std::string_view line, const struct stat& status, FlockLine* lock) {
    const std::vector<std::string_view> fields = Fields(line);
    // ID: FLOCK ADVISORY WRITE PROCESS MAJOR:MINOR:INODE START END
    if (fields.size() < 6 || fields[1] != "FLOCK") return false;
    unsigned deviceMajor = 0;
    unsigned deviceMinor = 0;
    unsigned long long inode = 0;
    const std::string_view file = fields[5];
    const std::size_t first = file.find(':');
    const std::size_t second = file.find(':', first == std::string_view::npos ? file.size() : first + 1);
    if (second == std::string_view::npos || !ParseNumber(fields[4], 10, &lock->process) ||
        !ParseNumber(file.substr(0, first), 16, &deviceMajor) ||
        !ParseNumber(file.substr(first + 1, second - first - 1), 16, &deviceMinor) ||
        !ParseNumber(file.substr(second + 1), 10, &inode)) {
        return false;
    }
    lock->onFile = deviceMajor == major(status.st_dev) && deviceMinor == minor(status.st_dev) && inode == status.st_ino;
    return true;
}

// Every line of `text`.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        take(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

enum class Holding { kHolds, kDoesNotHold, kCannotTell };

// Whether `process` holds a lock on the file through one of its open
// files: its fdinfo lists the locks held through each. /proc/locks names
// the process that took a lock, which may have ended and left it to a
// child, whose process ID another process may have by now. Only root and
// the process's own user may look.
Holding HoldsLock(long process, const struct stat& status) {
    const std::string folder = "/proc/" + std::to_string(process) + "/fdinfo";
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) return errno == ENOENT ? Holding::kDoesNotHold : Holding::kCannotTell;
    Holding holding = Holding::kDoesNotHold;
    std::string text;
    while (const dirent* entry = readdir(entries)) {
        if (entry->d_name[0] == '.' || !ReadProcFile(folder + "/" + entry->d_name, &text)) continue;
        ForEachLine(text, [&](std::string_view line) {
            constexpr std::string_view kLock = "lock:";
            FlockLine lock;
            if (line.substr(0, kLock.size()) == kLock && ParseFlockLine(line.substr(kLock.size()), status, &lock) &&
                lock.onFile) {
                holding = Holding::kHolds;
            }
        });
        if (holding == Holding::kHolds) break;
    }
    closedir(entries);
    return holding;
}

// Whether the user namespace of `process` holds `id` in its map (`map`:
// "uid_map" or "gid_map"), a line "FIRST-INSIDE FIRST-OUTSIDE COUNT" for
// each range, the outside IDs as this process sees them. The first
// namespace maps every ID: "0 0 4294967295". False with `read` false where
// the map cannot be read.
bool MapsId(long process, const char* map, std::uint64_t id, bool* read) {
    std::string text;
    *read = ReadProcFile("/proc/" + std::to_string(process) + "/" + map, &text);
    bool mapped = false;
    ForEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> fields = Fields(line);
        std::uint64_t outside = 0;
        std::uint64_t count = 0;
        if (fields.size() == 3 && ParseNumber(fields[1], 10, &outside) && ParseNumber(fields[2], 10, &count) &&
            id >= outside && id - outside < count) {
            mapped = true;
        }
    });
    return mapped;
}

// The credentials of `process` from its status: "Uid:" and "Gid:" give
// the real, effective, saved and file-system IDs, "Groups:" the
// supplementary groups, "CapEff:" the effective capabilities in
// hexadecimal. The capabilities are its user namespace's: they override
// the permissions of the file of `status` only where its owner and group
// are mapped there (the kernel's rule). Any user may make a namespace of
// its own, with every capability in it, and so a reader's lock must not
// pass for a writer's.
bool CredentialsOf(long process, const struct stat& status, FileCredentials* who) {
    std::string text;
    if (!ReadProcFile("/proc/" + std::to_string(process) + "/status", &text)) return false;
    constexpr unsigned kDacOverride = 1;
    constexpr unsigned kFowner = 3;
    int found = 0;
    ForEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty()) return;
        if ((fields[0] == "Uid:" || fields[0] == "Gid:") && fields.size() == 5) {
            unsigned id = 0;
            if (!ParseNumber(fields[4], 10, &id)) return;
            (fields[0] == "Uid:" ? who->user : who->group) = id;
            ++found;
        } else if (fields[0] == "Groups:") {
            for (std::size_t i = 1; i < fields.size(); ++i) {
                gid_t group = 0;
                if (ParseNumber(fields[i], 10, &group)) who->groups.push_back(group);
            }
            ++found;
        } else if (fields[0] == "CapEff:" && fields.size() == 2) {
            std::uint64_t capabilities = 0;
            if (!ParseNumber(fields[1], 16, &capabilities)) return;
            who->overridesPermissions =
                (capabilities & (std::uint64_t{1} << kDacOverride | std::uint64_t{1} << kFowner)) != 0;
            ++found;
        }
    });
    if (found != 4) return false;
    if (!who->overridesPermissions) return true;
    bool userMapRead = false;
    bool groupMapRead = false;
    const bool userMapped = MapsId(process, "uid_map", status.st_uid, &userMapRead);
    const bool groupMapped = MapsId(process, "gid_map", status.st_gid, &groupMapRead);
    who->overridesPermissions = userMapped && groupMapped;
    return userMapRead && groupMapRead;
}

// What one holder may do with the file; its user where told.
WriteVerdict JudgeHolder(long process, const struct stat& status, std::string_view acl, std::int64_t* user) {
    FileCredentials who;
    if (!CredentialsOf(process, status, &who)) return WriteVerdict::kUnknown;
    *user = who.user;
    if (HoldsLock(process, status) == Holding::kDoesNotHold) return WriteVerdict::kUnknown;
    return JudgeWrite(who, status, acl);
}

std::string ProgramOf(long process) {
    std::string name;
    if (!ReadProcFile("/proc/" + std::to_string(process) + "/comm", &name)) return "";
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

}  // namespace

LockHolder PlatformEditLockHolder(const EditTarget& target) {
    LockHolder holder;
    struct stat status;
    std::string locks;
    if (fstat(static_cast<int>(target.handle), &status) != 0 || !ReadProcFile("/proc/locks", &locks)) return holder;
    std::vector<long> processes;
    bool unnamed = false;  // a holder outside this process's PID namespace
    ForEachLine(locks, [&](std::string_view line) {
        FlockLine lock;
        if (!ParseFlockLine(line, status, &lock) || !lock.onFile) return;
        if (lock.process > 0) {
            processes.push_back(lock.process);
        } else {
            unnamed = true;
        }
    });
    if (processes.empty()) return holder;
    const std::string acl = ReadAccessAcl(static_cast<int>(target.handle));
    // The lock holds the edit up when any holder may write; the holder told
    // of is that one, else the first.
    WriteVerdict verdict = unnamed ? WriteVerdict::kUnknown : WriteVerdict::kMayNotWrite;
    holder.process = processes.front();
    for (const long process : processes) {
        std::int64_t user = -1;
        const WriteVerdict judged = JudgeHolder(process, status, acl, &user);
        if (process == holder.process || judged == WriteVerdict::kMayWrite) {
            holder.process = process;
            holder.user = user;
        }
        if (judged == WriteVerdict::kMayWrite) {
            verdict = judged;
            break;
        }
        if (judged == WriteVerdict::kUnknown) verdict = judged;
    }
    holder.mayWrite = verdict;
    holder.program = ProgramOf(holder.process);
    if (holder.user >= 0) holder.userName = UserName(static_cast<uid_t>(holder.user));
    return holder;
}
