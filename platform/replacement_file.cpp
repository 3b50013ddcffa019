/*
 * Creates a new file beside an edit target under a randomly suffixed name, retrying up to 20 times
 * while the system reports the name taken; returns its handle, or -1.
 */
#include "replacement_file.h"

#include <random>

std::intptr_t CreateReplacement(const EditTarget& target, Replacement* replacement, std::string* reason) {
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The number runs from 0 to 999999, giving names such as "name.vestropa-config-4821.tmp".
        const std::string suffix = ".vestropa-config-" + std::to_string(random() % 1000000u) + ".tmp";
        replacement->name = target.name + suffix;
        replacement->path = target.path + suffix;
        std::intptr_t handle = -1;
        switch (SystemCreateReplacement(target, *replacement, &handle, reason)) {
            case CreateOutcome::kCreated: return handle;
            case CreateOutcome::kNameTaken: continue;
            case CreateOutcome::kFailed: return -1;
            case CreateOutcome::kNotPermitted:
                // Only this outcome marks the replacement as blocked.
                replacement->blocked = ReplacementBlock::kDirectoryNotWritable;
                return -1;
        }
    }
    *reason = "cannot find a free name for the new file beside it";
    return -1;
}
