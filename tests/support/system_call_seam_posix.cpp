#include "system_call_seam_posix.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<bool> g_logging{false};
std::atomic<int> g_readError{0};
std::mutex g_logMutex;
std::vector<SystemCall> g_log;

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Log(SystemCall call) {
    if (!g_logging) return;
    const std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(std::move(call));
}

std::string PathOfDescriptor(int file) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(file);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length < 0 ? "" : std::string(path, static_cast<std::size_t>(length));
}

}  // namespace

void StartSystemCallLog() {
    const std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.clear();
    g_logging = true;
}

std::vector<SystemCall> StopSystemCallLog() {
    g_logging = false;
    const std::lock_guard<std::mutex> lock(g_logMutex);
    return std::move(g_log);
}

void FailReadsWith(int error) { g_readError = error; }

// The C library names the parameters its own way.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int fsync(int file) {
    static const auto next = Next<int (*)(int)>("fsync");
    Log({"fsync", PathOfDescriptor(file), ""});
    return next(file);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    Log({"rename", from, to});
    return next(from, to);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t pread(int file, void* buffer, size_t size, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (const int error = g_readError) {
        errno = error;
        return -1;
    }
    return next(file, buffer, size, offset);
}
