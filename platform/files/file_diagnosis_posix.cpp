#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files/file_diagnosis.h"
#include "platform/files/kernel_files_posix.h"
#include "platform/text/system_message.h"

namespace {

SpecialFile SpecialOf(mode_t mode) {
    if (S_ISFIFO(mode)) return SpecialFile::kFifo;
    if (S_ISCHR(mode)) return SpecialFile::kCharacterDevice;
    if (S_ISBLK(mode)) return SpecialFile::kBlockDevice;
    if (S_ISSOCK(mode)) return SpecialFile::kSocket;
    return SpecialFile::kOtherType;
}

// The system's words go with every kind it gave them for.
OpenDiagnosis ProblemOf(int error) {
    const std::string words = SystemMessageInSentence(std::strerror(error));
    if (error == ENOENT) return {OpenProblem::kMissing, SpecialFile::kNone, words};
    if (error == EACCES || error == EPERM) return {OpenProblem::kNoPermission, SpecialFile::kNone, words};
    // ENOTDIR ("kalverion.ini/x"), ELOOP, ENAMETOOLONG, EIO, ...: the
    // system's words say it best.
    return {OpenProblem::kOther, SpecialFile::kNone, words};
}

}  // namespace

OpenDiagnosis PlatformDiagnoseOpen(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0) return ProblemOf(errno);
    // A directory opens for reading; its read fails so.
    if (S_ISDIR(status.st_mode)) {
        return {OpenProblem::kIsDirectory, SpecialFile::kNone, SystemMessageInSentence(std::strerror(EISDIR))};
    }
    if (!S_ISREG(status.st_mode)) return {OpenProblem::kNotRegularFile, SpecialOf(status.st_mode), ""};
    if (IsKernelFilePath(path)) return {OpenProblem::kNotRegularFile, SpecialFile::kKernelFile, ""};
    // A regular file by its name: O_NONBLOCK only guards against its being
    // replaced by a FIFO meanwhile.
    const int file = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return ProblemOf(errno);
    close(file);
    return {};
}

int PlatformOpenFileToRead(const char* path, SpecialFile* special) {
    *special = SpecialFile::kNone;
    // The name is examined before the open: an open of a FIFO waits for a
    // writer, and an open of a device may act on it (a tape rewinds).
    struct stat status;
    if (stat(path, &status) != 0) return -1;
    if (!S_ISREG(status.st_mode)) {
        if (!S_ISDIR(status.st_mode)) *special = SpecialOf(status.st_mode);
        return -1;
    }
    if (IsKernelFilePath(path)) {
        *special = SpecialFile::kKernelFile;
        return -1;
    }
    int file;
    do {
        file = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    } while (file < 0 && errno == EINTR);
    if (file < 0) return -1;
    // What opened may have taken the name's place after the stat.
    const int flags = fcntl(file, F_GETFL);
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || IsKernelFile(file) || flags < 0 ||
        fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) *special = SpecialOf(status.st_mode);
        if (S_ISREG(status.st_mode) && IsKernelFile(file)) *special = SpecialFile::kKernelFile;
        close(file);
        return -1;
    }
    return file;
}

std::string PlatformAbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}
