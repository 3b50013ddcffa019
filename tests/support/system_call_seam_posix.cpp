/*
 * Interposes on a set of C library file calls by defining them with C linkage, each forwarding to
 * the next definition that dlsym finds with RTLD_NEXT. Before forwarding, each call reports a
 * SystemCall to an optional hook and to a log that tests start and stop. Instead of forwarding,
 * creates and preads can be failed with a fixed errno, and some write-side calls by a
 * test-supplied decision. Process-wide atomics are read without locks on every call, while mutexes
 * guard the log and the two functions. A thread-local flag stops calls made from inside the hook
 * from being reported or failed.
 */
#include "tests/support/system_call_seam_posix.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// These atomics are read without locks on every intercepted call; g_hooked and g_failing mirror
// whether g_hook and g_failure are set, so the mutexes are taken only when something listens.
std::atomic<bool> g_logging{false};
std::atomic<int> g_readError{0};
std::atomic<int> g_createError{0};
std::mutex g_logMutex;
std::vector<SystemCall> g_log;
std::mutex g_hookMutex;
std::function<void(const SystemCall& call)> g_hook;
std::atomic<bool> g_hooked{false};
std::mutex g_failureMutex;
std::function<int(const SystemCall& call)> g_failure;
std::atomic<bool> g_failing{false};
// True while the hook runs on this thread; file calls the hook makes are then neither told nor
// failed, so the hook does not re-enter itself.
thread_local bool t_inHook = false;

// RTLD_NEXT finds the definition after this object in lookup order; each wrapper keeps the result
// in a function-local static, resolved once on first use.
template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// AT_FDCWD stands for the working directory; other descriptors resolve through their /proc/self/fd
// link. readlink adds no terminator, hence the length-based string; a failure gives "".
std::string PathOfDescriptor(int file) {
    if (file == AT_FDCWD) {
        char here[PATH_MAX];
        return getcwd(here, sizeof here) != nullptr ? here : "";
    }
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(file);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length < 0 ? "" : std::string(path, static_cast<std::size_t>(length));
}

// Absolute names stand alone, and an empty name refers to the directory descriptor itself;
// otherwise the name is joined, so AT_FDCWD in /work with "a.txt" gives "/work/a.txt".
std::string PathAt(int directory, const char* name) {
    if (name == nullptr) return "";
    if (name[0] == '/') return name;
    if (name[0] == '\0') return PathOfDescriptor(directory);
    return PathOfDescriptor(directory) + "/" + name;
}

// Told to the hook, then logged. The paths are worked out only where
// someone asks for them.
void Tell(const std::function<SystemCall()>& call) {
    // The lambda runs only past this check, so no paths are resolved when neither the log nor a
    // hook listens.
    if (t_inHook || (!g_logging && !g_hooked)) return;
    const SystemCall told = call();
    if (g_hooked) {
        t_inHook = true;
        {
            const std::lock_guard<std::mutex> lock(g_hookMutex);
            if (g_hook) g_hook(told);
        }
        t_inHook = false;
    }
    // Logging is checked again, since it may have been switched off while the hook ran.
    if (!g_logging) return;
    const std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(told);
}

}  // namespace

// Old entries are cleared under the lock before logging is switched on.
void StartSystemCallLog() {
    const std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
    g_logging = true;
}

// The log is moved out, leaving g_log valid but unspecified until the next StartSystemCallLog
// clears it.
std::vector<SystemCall> StopSystemCallLog() {
    g_logging = false;
    const std::lock_guard<std::mutex> lock(g_logMutex);
    return std::move(g_log);
}

// An empty function switches the hook off; g_hooked and g_hook change together under the lock.
void SetSystemCallHook(std::function<void(const SystemCall& call)> hook) {
    const std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hooked = static_cast<bool>(hook);
    g_hook = std::move(hook);
}

// Applies to pread only; 0 lets reads through again.
void FailReadsWith(int error) { g_readError = error; }

// `decide` returns the errno to fail with, or 0 to go on; an empty function switches failures off.
void SetSystemCallFailure(std::function<int(const SystemCall& call)> decide) {
    const std::lock_guard<std::mutex> lock(g_failureMutex);
    g_failing = static_cast<bool>(decide);
    g_failure = std::move(decide);
}

namespace {

// The error `call` is to fail with, 0 where it goes on.
int FailureOf(const SystemCall& call) {
    // Calls made from inside the hook always go on.
    if (!g_failing || t_inHook) return 0;
    const std::lock_guard<std::mutex> lock(g_failureMutex);
    return g_failure ? g_failure(call) : 0;
}

// Told, then failed where the test decides so: the error, else 0.
int TellAndDecide(int file, const char* name, std::size_t size, int flags) {
    // The SystemCall is built only when something listens; `size` carries the byte count or
    // length, and `flags` carries fallocate's mode.
    if (t_inHook || (!g_logging && !g_hooked && !g_failing)) return 0;
    SystemCall call{name, PathOfDescriptor(file), "", flags, size};
    Tell([&] { return call; });
    return FailureOf(call);
}

}  // namespace

// Applies only to openat calls with O_CREAT; 0 switches it off.
void FailCreatesWith(int error) { g_createError = error; }

// The C library names the parameters its own way.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" int fsync(int file) {
    // Reported, never failed.
    static const auto next = Next<int (*)(int)>("fsync");
    Tell([&] { return SystemCall{"fsync", PathOfDescriptor(file), "", 0, 0}; });
    return next(file);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    Tell([&] { return SystemCall{"rename", from, to, 0, 0}; });
    return next(from, to);
}

extern "C" int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) noexcept {
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    Tell([&] { return SystemCall{"renameat", PathAt(fromDirectory, from), PathAt(toDirectory, to), 0, 0}; });
    return next(fromDirectory, from, toDirectory, to);
}

extern "C" int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to,
                         unsigned int flags) noexcept {
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    Tell([&] {
        return SystemCall{"renameat2", PathAt(fromDirectory, from), PathAt(toDirectory, to), static_cast<int>(flags)};
    });
    return next(fromDirectory, from, toDirectory, to, flags);
}

extern "C" int unlinkat(int directory, const char* name, int flags) noexcept {
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    Tell([&] { return SystemCall{"unlinkat", PathAt(directory, name), "", flags, 0}; });
    return next(directory, name, flags);
}

// The mode argument is read only when O_CREAT or O_TMPFILE is given, the cases in which a caller
// passes it. O_TMPFILE is compared whole because it spans several flag bits.
extern "C" int openat(int directory, const char* name, int flags, ...) {
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    Tell([&] { return SystemCall{"openat", PathAt(directory, name), "", flags, 0}; });
    // The failure comes after the report, so the log still shows the attempted create.
    if ((flags & O_CREAT) != 0 && g_createError != 0) {
        errno = g_createError;
        return -1;
    }
    return next(directory, name, flags, mode);
}

extern "C" int fstatat(int directory, const char* name, struct stat* status, int flags) noexcept {
    static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    Tell([&] { return SystemCall{"fstatat", PathAt(directory, name), "", flags, 0}; });
    return next(directory, name, status, flags);
}

extern "C" int faccessat(int directory, const char* name, int mode, int flags) noexcept {
    static const auto next = Next<int (*)(int, const char*, int, int)>("faccessat");
    Tell([&] { return SystemCall{"faccessat", PathAt(directory, name), "", flags, 0}; });
    return next(directory, name, mode, flags);
}

extern "C" ssize_t readlinkat(int directory, const char* name, char* buffer, size_t size) noexcept {
    static const auto next = Next<ssize_t (*)(int, const char*, char*, size_t)>("readlinkat");
    Tell([&] { return SystemCall{"readlinkat", PathAt(directory, name), "", 0, 0}; });
    return next(directory, name, buffer, size);
}

extern "C" int flock(int file, int operation) noexcept {
    static const auto next = Next<int (*)(int, int)>("flock");
    Tell([&] { return SystemCall{"flock", PathOfDescriptor(file), "", operation, 0}; });
    return next(file, operation);
}

// The read is reported even when it is then failed.
extern "C" ssize_t pread(int file, void* buffer, size_t size, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    Tell([&] { return SystemCall{"pread", PathOfDescriptor(file), "", 0, 0}; });
    if (const int error = g_readError) {
        errno = error;
        return -1;
    }
    return next(file, buffer, size, offset);
}
extern "C" ssize_t pwrite(int file, const void* buffer, size_t size, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (const int error = TellAndDecide(file, "pwrite", size, 0)) {
        errno = error;
        return -1;
    }
    return next(file, buffer, size, offset);
}

// Goes through pwrite above, so both names share the same report and failure decision.
extern "C" ssize_t pwrite64(int file, const void* buffer, size_t size, off_t offset) {
    return pwrite(file, buffer, size, offset);
}

extern "C" int fallocate(int file, int mode, off_t offset, off_t length) {
    static const auto next = Next<int (*)(int, int, off_t, off_t)>("fallocate");
    // The length becomes the reported size and the mode becomes the reported flags.
    if (const int error = TellAndDecide(file, "fallocate", static_cast<std::size_t>(length), mode)) {
        errno = error;
        return -1;
    }
    return next(file, mode, offset, length);
}

extern "C" int fallocate64(int file, int mode, off_t offset, off_t length) {
    return fallocate(file, mode, offset, length);
}

extern "C" int ftruncate(int file, off_t length) noexcept {
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    if (const int error = TellAndDecide(file, "ftruncate", static_cast<std::size_t>(length), 0)) {
        errno = error;
        return -1;
    }
    return next(file, length);
}

// Goes through ftruncate above, sharing its report and failure decision.
extern "C" int ftruncate64(int file, off_t length) noexcept { return ftruncate(file, length); }
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
