#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "platform/launcher/platform.h"

// POSIX leaves this declaration to the program.
extern char** environ;  // NOLINT(readability-redundant-declaration)

const char* const kPlatformDefaultConfigPath = "../../Files/kalverion.ini";
const char kPlatformCurrentDirectoryPrefix[] = "./";

void PlatformOpenClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: the closed stream's own. Read and write,
        // as a stream of either direction may be asked of it.
        const int held = open("/dev/null", O_RDWR | O_NOCTTY);
        if (held >= 0 && held != stream) close(held);
    }
}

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

bool PlatformStartProgram(const char* path, int argc, char* const argv[]) {
    (void)argc;
    // Only a regular file may be started: a directory of the right name, for
    // instance, must not turn into a child that fails after the start.
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    pid_t child;
    // posix_spawn returns the error number (exec failures included, such as
    // a file without execute permission); it does not set errno.
    return posix_spawn(&child, path, nullptr, nullptr, argv, environ) == 0;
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

std::size_t PlatformFileTextToInternal(const char* text, std::size_t length, char* out) {
    if (out != nullptr) {
        if (length > 0) std::memcpy(out, text, length);
        out[length] = '\0';
    }
    return length;
}
