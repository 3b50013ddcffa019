#include "platform/program/loader_probe_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/program/probe_image.h"
#include "platform/text/system_message.h"

namespace {

std::string ErrorText(int error) { return SystemMessageInSentence(std::strerror(error)); }

bool WriteAll(int file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = write(file, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// The image where the kernel can execute it: a memory file, which needs no
// directory and leaves nothing behind. Closed on exec, so the probe holds
// nothing of this process.
int MemoryFile(const std::string& image, int* error) {
    const int file = memfd_create("vestropa-probe", MFD_CLOEXEC);
    if (file < 0 || !WriteAll(file, image)) {
        *error = errno;
        if (file >= 0) close(file);
        return -1;
    }
    return file;
}

// The same as a file in the temporary directory, for systems that do not
// execute memory files (vm.memfd_noexec). A start refuses a file open for
// writing, so it is opened again for reading, before the writer lets go,
// and checked to be the same file: a directory others may write must not
// put another program under the name meanwhile. Then its name is removed,
// so nothing stays behind whatever happens next.
int TemporaryFile(const std::string& image, int* error) {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/vestropa-probe-XXXXXX";
    const int file = mkostemp(name.data(), O_CLOEXEC);
    if (file < 0) {
        *error = errno;
        return -1;
    }
    struct stat written = {};
    struct stat opened = {};
    int reading = -1;
    bool same = false;
    if (WriteAll(file, image) && fchmod(file, S_IRWXU) == 0 && fstat(file, &written) == 0 &&
        (reading = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)) >= 0 && fstat(reading, &opened) == 0) {
        same = written.st_dev == opened.st_dev && written.st_ino == opened.st_ino;
        *error = same ? 0 : EEXIST;
    } else {
        *error = errno;
    }
    // Its own file only: another under the name is left alone.
    if (same || reading < 0) unlink(name.c_str());
    if (!same && reading >= 0) {
        close(reading);
        reading = -1;
    }
    close(file);
    return reading;
}

// Starts the image in `file` in a child and reports execve's error, 0 for
// a start. The error travels through a pipe closed on exec: end of file
// without a word means the start succeeded.
int StartError(int file, int* startError) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return errno;
    const int quiet = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
        // A probe that a registered emulator runs and that crashes leaves
        // no core dump, and it says nothing.
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (quiet >= 0) {
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        char name[] = "vestropa-probe";
        char* const argv[] = {name, nullptr};
        char* const envp[] = {nullptr};
        fexecve(file, argv, envp);
        const int error = errno;
        while (write(channel[1], &error, sizeof error) < 0 && errno == EINTR) {}
        _exit(127);
    }
    const int forkError = errno;
    if (quiet >= 0) close(quiet);
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        return forkError;
    }
    int error = 0;
    ssize_t count;
    while ((count = read(channel[0], &error, sizeof error)) < 0 && errno == EINTR) {}
    close(channel[0]);
    *startError = count == static_cast<ssize_t>(sizeof error) ? error : 0;
    if (*startError == 0) kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    return 0;
}

}  // namespace

LoaderAnswer AskKernelForLoader(const ElfLoader& loader, bool littleEndian, std::string* reason) {
    const std::string image = ProbeImage(loader, littleEndian);
    int error = 0;
    int file = MemoryFile(image, &error);
    int startError = 0;
    bool asked = file >= 0 && StartError(file, &startError) == 0;
    if (file >= 0) close(file);
    // A memory file that may not be executed is refused before its bytes
    // are looked at: the temporary directory is tried instead.
    if (!asked || startError == EACCES || startError == EPERM) {
        file = TemporaryFile(image, &error);
        const int failure = file >= 0 ? StartError(file, &startError) : error;
        if (file >= 0) close(file);
        asked = file >= 0 && failure == 0;
        if (!asked) error = failure;
    }
    if (asked && startError == 0) return LoaderAnswer::kRuns;
    if (asked && startError == ENOEXEC) return LoaderAnswer::kRefuses;
    *reason = ErrorText(asked ? startError : error);
    return LoaderAnswer::kCannotTell;
}
