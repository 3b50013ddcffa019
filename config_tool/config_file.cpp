#include "config_file.h"

#include <random>

#include "platform.h"
#include "platform_files.h"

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
    return count == 0;
}

bool ReplaceConfigFile(const std::string& path, const std::string& bytes, std::string* error) {
    // The name of the new file extends the old one, which keeps it in the
    // same directory; creating it fails when the name is taken, so a
    // stranger's file is never overwritten.
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string temporary = path + ".vestropa-config-" + std::to_string(random() % 1000000u) + ".tmp";
        const NewFileResult result = PlatformWriteNewFile(temporary.c_str(), bytes.data(), bytes.size(), path.c_str());
        if (result == NewFileResult::kNameTaken) continue;
        if (result == NewFileResult::kFailed) {
            PlatformRemoveFile(temporary.c_str());
            *error = "cannot write the new file beside it (" + temporary + "); the file is unchanged";
            return false;
        }
        if (!PlatformReplaceFile(temporary.c_str(), path.c_str())) {
            PlatformRemoveFile(temporary.c_str());
            *error = "cannot put the new file in its place; the file is unchanged";
            return false;
        }
        return true;
    }
    *error = "cannot find a free name for the new file beside it; the file is unchanged";
    return false;
}
