/*
 * Answers the variant program's questions on Linux through /proc/self: the executable's link,
 * descriptor 0's link, and each open descriptor's link and stat.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "samples/variant/variant_self.h"

// Each argument, argv[0] included, is passed on as its bytes.
int main(int argc, char* argv[]) { return RunVariant(std::vector<std::string>(argv, argv + argc)); }

std::string OwnProgramPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::string WorkingDirectory() { return std::filesystem::current_path().string(); }

bool EnvironmentValue(const char* name, std::string* value) {
    const char* text = std::getenv(name);
    if (text == nullptr) return false;
    *value = text;
    return true;
}

std::filesystem::path PathOfText(const std::string& text) { return text; }

std::string StandardInputName() {
    std::error_code error;
    const auto target = std::filesystem::read_symlink("/proc/self/fd/0", error);
    // Any failure to read the link, as when descriptor 0 is not open, is reported as "closed".
    return error ? "closed" : target.string();
}

std::vector<HeldFile> HeldFiles() {
    std::vector<HeldFile> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        // The three standard streams are left out.
        if (name == "0" || name == "1" || name == "2") continue;
        std::error_code linkError;
        const auto target = std::filesystem::read_symlink(entry.path(), linkError);
        struct stat status;
        // stat follows the descriptor's link to the open file itself, so only regular files pass,
        // identified by device and inode.
        if (!linkError && stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            files.push_back({target.string(), std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino)});
        }
    }
    return files;
}
