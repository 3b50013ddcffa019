#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform_files.h"

NewFileResult PlatformWriteNewFile(const char* path, const void* bytes, std::size_t size, const char* permissionsOf) {
    struct stat model;
    if (stat(permissionsOf, &model) != 0) return NewFileResult::kFailed;
    const int file = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0) return errno == EEXIST ? NewFileResult::kNameTaken : NewFileResult::kFailed;
    const auto* next = static_cast<const unsigned char*>(bytes);
    std::size_t left = size;
    bool written = true;
    while (left > 0 && written) {
        const ssize_t count = write(file, next, left);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) {
            next += count;
            left -= static_cast<std::size_t>(count);
        }
    }
    // The mode is set after the create, which the umask would have cut.
    written = written && fchmod(file, model.st_mode & 07777) == 0 && fsync(file) == 0;
    return close(file) == 0 && written ? NewFileResult::kWritten : NewFileResult::kFailed;
}

bool PlatformReplaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }

void PlatformRemoveFile(const char* path) { unlink(path); }
