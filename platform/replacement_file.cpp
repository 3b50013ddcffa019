#include "replacement_file.h"

#include <random>

std::intptr_t CreateReplacement(const EditTarget& target, std::string* replacementPath, std::string* reason) {
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt) {
        *replacementPath = target.path + ".vestropa-config-" + std::to_string(random() % 1000000u) + ".tmp";
        std::intptr_t handle = -1;
        switch (SystemCreateReplacement(target, *replacementPath, &handle, reason)) {
            case CreateOutcome::kCreated: return handle;
            case CreateOutcome::kNameTaken: continue;
            case CreateOutcome::kFailed: return -1;
        }
    }
    *reason = "cannot find a free name for the new file beside it";
    return -1;
}
