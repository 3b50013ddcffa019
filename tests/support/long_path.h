#pragma once

// Paths of more than 260 characters (MAX_PATH), as the tests make them and
// as the system under test takes them.

#include <filesystem>
#include <string>

// Writes `bytes` to the file at the absolute `path`, making the directories
// on the way, whatever the path's length (on Windows through "\\?\" paths,
// which take any length). False when it cannot.
bool WriteFileAnyLength(const std::filesystem::path& path, const std::string& bytes);

// Removes the tree at the absolute `path`, whatever the length of the paths
// in it.
void RemoveTreeAnyLength(const std::filesystem::path& path);

// What the system does with a path of more than 260 characters for a
// program whose manifest says longPathAware (the launcher's).
enum class LongPaths {
    // POSIX; Windows 10 and later with long paths enabled; Wine, where it
    // takes such a path.
    kOpened,
    // Windows before 10, or long paths not enabled (LongPathsEnabled in the
    // registry): refused, as Windows documents.
    kWindowsSettings,
    // Wine refuses a path that Windows would open: a quirk of Wine.
    kWineRefuses,
};

// The answer for `existingFile`, a file whose path has more than 260
// characters.
LongPaths LongPathSupport(const std::filesystem::path& existingFile);

// True when the tests run under Wine rather than Windows.
bool RunningUnderWine();
