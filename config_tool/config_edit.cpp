#include "config_edit.h"

#include <random>

#include "config_file.h"
#include "file_messages.h"
#include "platform.h"
#include "platform_files.h"

bool EditConfigFile(const std::string& path, const ConfigEditPlanner& plan, const ConfigEditOptions& options,
                    ConfigEditWay* way, std::string* error) {
    std::string bytes;
    if (!LoadConfigFile(path, &bytes)) {
        *error = ReadFailureReason(path);
        return false;
    }
    std::string newBytes;
    if (!plan(bytes, &newBytes, error)) return false;
    if (newBytes == bytes) {
        *way = ConfigEditWay::kUnchanged;
        return true;
    }
    if (options.dryRun) {
        *way = ConfigEditWay::kPlannedOnly;
        return true;
    }
    if (!ReplaceConfigFile(path, newBytes, error)) return false;
    *way = ConfigEditWay::kReplaced;
    return true;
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
