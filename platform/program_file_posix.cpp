#include <sys/stat.h>
#include <unistd.h>

#include "program_file.h"

bool PlatformCanStartProgram(const char* path) {
    // What posix_spawn needs: a regular file this user may execute.
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode) && access(path, X_OK) == 0;
}
