#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform.h"

// POSIX leaves this declaration to the program.
extern char** environ;  // NOLINT(readability-redundant-declaration)

const char kPlatformDefaultConfigPath[] = "../../Files/kalverion.ini";
const char kPlatformCurrentDirectoryPrefix[] = "./";

int PlatformOpenShared(const char* path) {
    // No O_CLOEXEC: the started program inherits the descriptor. POSIX opens
    // never deny sharing.
    int file;
    do {
        file = open(path, O_RDONLY | O_NOCTTY);
    } while (file < 0 && errno == EINTR);
    // A directory opens here but not on Windows, and holds no text: it is no
    // file to read.
    struct stat status;
    if (file >= 0 && (fstat(file, &status) != 0 || S_ISDIR(status.st_mode))) {
        close(file);
        return -1;
    }
    return file;
}

long PlatformRead(int file, void* buffer, std::size_t size) {
    ssize_t count;
    do {
        count = read(file, buffer, size);
    } while (count < 0 && errno == EINTR);
    return count;
}

void PlatformClose(int file) { close(file); }

bool PlatformPathExists(const char* path) {
    struct stat status;
    return stat(path, &status) == 0;
}

namespace {

// What the started child tells the launcher: the error of a failed execve.
struct ChildStart {
    const char* path;
    char* const* argv;
    int execveError;
};

int ExecuteChild(void* context) {
    auto* start = static_cast<ChildStart*>(context);
    execve(start->path, start->argv, environ);
    // The child shares the launcher's memory until it ends: the launcher
    // reads this once it resumes.
    start->execveError = errno;
    _exit(127);
}

// The child's own stack while it shares the launcher's memory; it only
// calls execve. Pages it never touches take no memory.
alignas(16) unsigned char g_childStack[16384];

}  // namespace

bool PlatformStartProgram(const char* path, int argc, char* const argv[]) {
    (void)argc;
    // Only a regular file may be started: a directory of the right name, for
    // instance, must not turn into a child that fails after the start.
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return false;

    // What posix_spawn does, less its reset of every signal disposition in
    // the child (the launcher installs no handlers): a child that shares this
    // process's memory on a stack of its own and only calls execve, while
    // this process waits (CLONE_VFORK) until the execve has replaced the
    // child's memory or the child has ended after a failed one.
    ChildStart start{path, argv, 0};
    const pid_t child =
        clone(ExecuteChild, g_childStack + sizeof g_childStack, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    if (child < 0) return false;
    if (start.execveError != 0) {
        waitpid(child, nullptr, 0);
        return false;
    }
    return true;
}

void PlatformWriteStdout(const char* text) {
    // A message comes only before the end with status 1 or 99, and that
    // status must reach the caller even when nobody reads the output any
    // more: a write to a closed pipe fails instead of killing the process.
    signal(SIGPIPE, SIG_IGN);
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void PlatformExit(int status) { std::exit(status); }

void PlatformExitNow(int status) { _exit(status); }

bool PlatformIsLeadByte(unsigned char) { return false; }
