#include <dirent.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/account_names_posix.h"
#include "platform/files/file_permissions_posix.h"
#include "platform/files/platform_files.h"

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

// A file of /proc whole, as far as it goes (such files are small). False
// with errno where it cannot be read: ENOENT or ESRCH once its process has
// ended.
bool ReadProcFile(const std::string& path, std::string* text) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    text->clear();
    char buffer[4096];
    ssize_t count;
    while ((count = read(file, buffer, sizeof buffer)) > 0 && text->size() < (std::size_t{1} << 20)) {
        text->append(buffer, static_cast<std::size_t>(count));
    }
    const int failure = errno;
    close(file);
    errno = failure;
    return count >= 0;
}

// A lock as /proc/locks has a line for it, and /proc/PID/fdinfo/FD after
// "lock:":
//   1: FLOCK  ADVISORY  WRITE 4242 fe:01:1234567 0 EOF
// shared (READ) or exclusive (WRITE), with the process that took it, in
// this process's PID namespace (0 or -1 when it is in none of them), the
// device's major and minor number in hexadecimal and the inode number. A
// lock waited for has "->" after the number, and is no lock held. A file
// system whose files report a device of their own (a Btrfs subvolume)
// matches no line: the holder then stays unknown, never a wrong one.
struct FlockLine {
    std::string_view access;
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
    lock->access = fields[3];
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

// A lock on the file as its lines tell it apart: shared or exclusive, and
// the process that took it.
using LockKey = std::pair<std::string, long>;

// A process that holds the lock through one or more descriptors of its own.
struct HoldingProcess {
    long process = 0;
    std::set<LockKey> locks;  // the locks on the file it holds
    // kMayWrite: one of them is open for writing; kUnknown: the access mode
    // of one could not be read; else kMayNotWrite.
    WriteVerdict byDescriptor = WriteVerdict::kMayNotWrite;
};

// The process IDs listed in /proc, in its order.
std::vector<long> Processes() {
    std::vector<long> processes;
    DIR* entries = opendir("/proc");
    if (entries == nullptr) return processes;
    while (const dirent* entry = readdir(entries)) {
        long process = 0;
        if (ParseNumber(std::string_view(entry->d_name), 10, &process) && process > 0) processes.push_back(process);
    }
    closedir(entries);
    return processes;
}

// The descriptors of `process` that hold a lock on the file, told apart by
// their access mode; the locks found through them join `found`. A lock of
// flock(2) belongs to the open file it was taken through: every descriptor
// of every process that shares that open file lists it in its fdinfo
// ("lock:" lines), the process that took it ended or not, with the access
// mode the file was opened with ("flags:", octal). Only root and the
// process's own user may look; false where this process may not.
bool FindHolding(long process, const struct stat& status, HoldingProcess* holding) {
    const std::string folder = "/proc/" + std::to_string(process) + "/fdinfo";
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) return false;
    bool holds = false;
    holding->process = process;
    std::string text;
    while (const dirent* entry = readdir(entries)) {
        if (entry->d_name[0] == '.' || !ReadProcFile(folder + "/" + entry->d_name, &text)) continue;
        bool lockOnFile = false;
        bool modeRead = false;
        unsigned flags = 0;
        ForEachLine(text, [&](std::string_view line) {
            constexpr std::string_view kLock = "lock:";
            constexpr std::string_view kFlags = "flags:";
            FlockLine lock;
            if (line.substr(0, kLock.size()) == kLock && ParseFlockLine(line.substr(kLock.size()), status, &lock) &&
                lock.onFile) {
                lockOnFile = true;
                holding->locks.emplace(std::string(lock.access), lock.process);
            } else if (line.substr(0, kFlags.size()) == kFlags) {
                const std::vector<std::string_view> fields = Fields(line.substr(kFlags.size()));
                modeRead = fields.size() == 1 && ParseNumber(fields[0], 8, &flags);
            }
        });
        if (!lockOnFile) continue;
        holds = true;
        if (!modeRead) {
            if (holding->byDescriptor != WriteVerdict::kMayWrite) holding->byDescriptor = WriteVerdict::kUnknown;
        } else if ((flags & O_ACCMODE) != O_RDONLY) {
            holding->byDescriptor = WriteVerdict::kMayWrite;
        }
    }
    closedir(entries);
    return holds;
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

// A process's credentials: those its file access is checked with now, and
// the user and group that started it (the real IDs).
struct HolderCredentials {
    FileCredentials now;
    uid_t realUser = 0;
    gid_t realGroup = 0;
};

// The credentials of `process` from its status: "Uid:" and "Gid:" give
// the real, effective, saved and file-system IDs, "Groups:" the
// supplementary groups, "CapEff:" the effective capabilities in
// hexadecimal. The capabilities are its user namespace's: they override
// the permissions of the file of `status` only where its owner and group
// are mapped there (the kernel's rule). Any user may make a namespace of
// its own, with every capability in it, and so a reader's lock must not
// pass for a writer's.
bool CredentialsOf(long process, const struct stat& status, HolderCredentials* who) {
    std::string text;
    if (!ReadProcFile("/proc/" + std::to_string(process) + "/status", &text)) return false;
    constexpr unsigned kDacOverride = 1;
    constexpr unsigned kFowner = 3;
    int found = 0;
    ForEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.empty()) return;
        if ((fields[0] == "Uid:" || fields[0] == "Gid:") && fields.size() == 5) {
            unsigned real = 0;
            unsigned fileSystem = 0;
            if (!ParseNumber(fields[1], 10, &real) || !ParseNumber(fields[4], 10, &fileSystem)) return;
            if (fields[0] == "Uid:") {
                who->realUser = real;
                who->now.user = fileSystem;
            } else {
                who->realGroup = real;
                who->now.group = fileSystem;
            }
            ++found;
        } else if (fields[0] == "Groups:") {
            for (std::size_t i = 1; i < fields.size(); ++i) {
                gid_t group = 0;
                if (ParseNumber(fields[i], 10, &group)) who->now.groups.push_back(group);
            }
            ++found;
        } else if (fields[0] == "CapEff:" && fields.size() == 2) {
            std::uint64_t capabilities = 0;
            if (!ParseNumber(fields[1], 16, &capabilities)) return;
            who->now.overridesPermissions =
                (capabilities & (std::uint64_t{1} << kDacOverride | std::uint64_t{1} << kFowner)) != 0;
            ++found;
        }
    });
    if (found != 4) return false;
    if (!who->now.overridesPermissions) return true;
    bool userMapRead = false;
    bool groupMapRead = false;
    const bool userMapped = MapsId(process, "uid_map", status.st_uid, &userMapRead);
    const bool groupMapped = MapsId(process, "gid_map", status.st_gid, &groupMapRead);
    who->now.overridesPermissions = userMapped && groupMapped;
    return userMapRead && groupMapRead;
}

// The value of `type` in an auxiliary vector of pairs of `Word`s; false
// where it has none before its end (type AT_NULL).
template <typename Word>
bool AuxiliaryValue(std::string_view vector, std::uint64_t type, std::uint64_t* value) {
    Word pair[2];
    for (std::size_t at = 0; at + sizeof pair <= vector.size(); at += sizeof pair) {
        std::memcpy(pair, vector.data() + at, sizeof pair);
        if (pair[0] == AT_NULL) return false;
        if (pair[0] == type) {
            *value = pair[1];
            return true;
        }
    }
    return false;
}

// Whether the program `process` runs raised its privileges as it started
// (set-user-ID, set-group-ID, file capabilities, or one started by such a
// program that kept them): the kernel then runs it in secure-execution
// mode, AT_SECURE 1 in its auxiliary vector. The vector holds pairs of
// the program's words: a 32-bit program under a 64-bit kernel has pairs
// of 32-bit words, told apart by types beyond 32 bits where 64-bit pairs
// are read (types are small numbers). False with `read` false where the
// vector cannot be read.
bool RaisedAsStarted(long process, bool* read) {
    std::string vector;
    *read = ReadProcFile("/proc/" + std::to_string(process) + "/auxv", &vector);
    if (!*read) return false;
    bool narrow = false;
    if constexpr (sizeof(unsigned long) == sizeof(std::uint64_t)) {
        for (std::size_t at = 0; at + 2 * sizeof(std::uint64_t) <= vector.size(); at += 2 * sizeof(std::uint64_t)) {
            std::uint64_t type = 0;
            std::memcpy(&type, vector.data() + at, sizeof type);
            if (type >> 32 != 0) narrow = true;
        }
    }
    std::uint64_t secure = 0;
    const bool found = narrow ? AuxiliaryValue<std::uint32_t>(vector, AT_SECURE, &secure)
                              : AuxiliaryValue<unsigned long>(vector, AT_SECURE, &secure);
    return found && secure != 0;
}

// What one holder may do with the file; the user it is judged as, where
// told. None where it has ended meanwhile, and so holds nothing.
//
// A descriptor open for writing is a writer's, whoever holds it now (a
// process may lock, then give up its privileges and keep writing through
// it). Through a descriptor open for reading a process can write only by
// opening the file anew, so it is judged by what it may open: by its
// credentials now, but a program that raised its privileges as it started
// (a set-user-ID program) by the user who started it, without
// capabilities, as that user's lock: else any reader could make its lock a
// writer's by going on to run such a program that waits. One that root
// started counts as root's.
std::optional<WriteVerdict> JudgeHolder(const HoldingProcess& holder, const struct stat& status, std::string_view acl,
                                        std::int64_t* user) {
    // A process that ended while it was being read holds nothing any more
    // (a shell's short-lived child that shared the lock's open file): its
    // files tell no lock on the file now. Where a lock held only through it
    // lingers, the check of every lock found held still says unknown.
    const auto ended = [&] {
        HoldingProcess again;
        return !FindHolding(holder.process, status, &again);
    };
    HolderCredentials who;
    errno = 0;
    const bool told = CredentialsOf(holder.process, status, &who);
    if (!told && (errno == ENOENT || errno == ESRCH || ended())) return std::nullopt;
    if (told) *user = who.now.user;
    if (holder.byDescriptor != WriteVerdict::kMayNotWrite) return holder.byDescriptor;
    if (!told) return WriteVerdict::kUnknown;
    bool read = false;
    const bool raised = RaisedAsStarted(holder.process, &read);
    if (!read) return ended() ? std::nullopt : std::optional<WriteVerdict>(WriteVerdict::kUnknown);
    if (!raised || who.realUser == 0) return JudgeWrite(who.now, status, acl);
    FileCredentials starter;
    starter.user = who.realUser;
    starter.group = who.realGroup;
    starter.groups = who.now.groups;
    *user = starter.user;
    return JudgeWrite(starter, status, acl);
}

std::string ProgramOf(long process) {
    std::string name;
    if (!ReadProcFile("/proc/" + std::to_string(process) + "/comm", &name)) return "";
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

LockHolder Described(long process, std::int64_t user, WriteVerdict verdict) {
    LockHolder holder;
    holder.process = process;
    holder.program = ProgramOf(process);
    holder.user = user;
    if (user >= 0) holder.userName = UserName(static_cast<uid_t>(user));
    holder.mayWrite = verdict;
    return holder;
}

}  // namespace

LockHolders PlatformEditLockHolders(const EditTarget& target) {
    LockHolders holders;
    struct stat status;
    std::string locks;
    if (fstat(static_cast<int>(target.handle), &status) != 0 || !ReadProcFile("/proc/locks", &locks)) return holders;
    // The locks on the file: with flock(2) each is one open file's.
    std::set<LockKey> taken;
    ForEachLine(locks, [&](std::string_view line) {
        FlockLine lock;
        if (ParseFlockLine(line, status, &lock) && lock.onFile) taken.emplace(std::string(lock.access), lock.process);
    });
    if (taken.empty()) return holders;
    const std::string acl = ReadAccessAcl(static_cast<int>(target.handle));
    std::set<LockKey> found;
    std::optional<LockHolder> unknown;
    holders.mayWrite = WriteVerdict::kMayNotWrite;
    for (const long process : Processes()) {
        HoldingProcess one;
        if (!FindHolding(process, status, &one)) continue;
        std::int64_t user = -1;
        const std::optional<WriteVerdict> verdict = JudgeHolder(one, status, acl, &user);
        if (!verdict) continue;
        found.insert(one.locks.begin(), one.locks.end());
        const WriteVerdict judged = *verdict;
        if (judged == WriteVerdict::kMayWrite) {
            holders.mayWrite = judged;
            holders.holders = {Described(one.process, user, judged)};
            return holders;
        }
        if (judged == WriteVerdict::kUnknown) {
            holders.mayWrite = judged;
            if (!unknown) unknown = Described(one.process, user, judged);
        }
        holders.holders.push_back(Described(one.process, user, judged));
    }
    // Passed over only where each lock was found held, and every process
    // that holds one may not write the file.
    if (!std::includes(found.begin(), found.end(), taken.begin(), taken.end())) {
        holders.mayWrite = WriteVerdict::kUnknown;
    }
    if (holders.mayWrite == WriteVerdict::kMayNotWrite) return holders;
    // Told of: a holder that could not be judged, else the process that
    // took a lock no descriptor was found for, where it still runs (this
    // user may not look into it); else none.
    holders.holders.clear();
    if (unknown) {
        holders.holders.push_back(*unknown);
        return holders;
    }
    for (const LockKey& lock : taken) {
        if (found.count(lock) == 0 && lock.second > 0 &&
            access(("/proc/" + std::to_string(lock.second)).c_str(), F_OK) == 0) {
            holders.holders.push_back(Described(lock.second, -1, WriteVerdict::kUnknown));
            break;
        }
    }
    return holders;
}
