/*
 * Writes and removes files with std::filesystem directly, and reports that long paths always open
 * and that Wine is never running.
 */
#include <fstream>

#include "tests/support/long_path.h"

bool WriteFileAnyLength(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    // A failure to make the directories fails the write even when the file itself was written.
    return !error && static_cast<bool>(file);
}

void RemoveTreeAnyLength(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

LongPaths LongPathSupport(const std::filesystem::path&) { return LongPaths::kOpened; }

bool RunningUnderWine() { return false; }
