/*
 * Classifies why a path will not open for reading: stat settles missing, unreachable and directory
 * names first, and a trial open settles the rest.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_diagnosis.h"

OpenProblem PlatformDiagnoseOpen(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return OpenProblem::kMissing;
        return errno == EACCES ? OpenProblem::kNoPermission : OpenProblem::kOther;
    }
    if (S_ISDIR(status.st_mode)) return OpenProblem::kIsDirectory;
    // O_NONBLOCK keeps this trial open of a FIFO from waiting for a writer.
    const int file = open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (file >= 0) {
        close(file);
        return OpenProblem::kNone;
    }
    return errno == EACCES || errno == EPERM ? OpenProblem::kNoPermission : OpenProblem::kOther;
}
