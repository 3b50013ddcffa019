/*
 * Gives stat's device and inode numbers as decimal "dev:ino", or "" when stat fails.
 */
#include <sys/stat.h>

#include "tests/support/file_identity.h"

std::string FileIdentity(const std::filesystem::path& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return "";
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}
