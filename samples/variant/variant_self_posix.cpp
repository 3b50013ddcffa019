#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "variant_self.h"

std::string OwnProgramPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::vector<std::string> OpenFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        if (name == "0" || name == "1" || name == "2") continue;
        std::error_code linkError;
        const auto target = std::filesystem::read_symlink(entry.path(), linkError);
        struct stat status;
        if (!linkError && stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            files.push_back(target.string());
        }
    }
    return files;
}
