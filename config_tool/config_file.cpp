/*
 * Reads a whole file into a string a 4096-byte buffer at a time, through the platform's shared
 * open.
 */
#include "config_file.h"

#include "platform.h"

bool LoadConfigFile(const std::string& path, std::string* bytes) {
    const int file = PlatformOpenShared(path.c_str());
    if (file < 0) return false;
    bytes->clear();
    char buffer[4096];
    long count;
    while ((count = PlatformRead(file, buffer, sizeof buffer)) > 0) {
        bytes->append(buffer, static_cast<std::size_t>(count));
    }
    PlatformClose(file);
    // A negative read count also ends the loop, and the load then fails; only an end of file
    // (count 0) succeeds.
    return count == 0;
}
