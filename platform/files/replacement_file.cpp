/*
 * Makes and recognises the names of replacement files and streams data into them.
 * CreateReplacement tries up to 20 random names and leaves creating each one to
 * SystemCreateReplacement. IsReplacementName accepts exactly the shape of name that
 * CreateReplacement builds. CopyToReplacement moves data from source to write through one reused
 * buffer.
 */
#include "platform/files/replacement_file.h"

#include <random>
#include <vector>

namespace {

constexpr std::string_view kInfix = ".vestropa-config-";
constexpr std::string_view kExtension = ".tmp";
constexpr std::size_t kMostDigits = 6;  // the random number below 1000000

// The buffer a replacement is written from.
constexpr std::size_t kCopyBufferSize = 65536;

}  // namespace

bool IsReplacementName(std::string_view fileName, std::string_view name) {
    // For fileName "a.ini", fixed is 5 + 17 + 4 = 26, so only names of 27 to 32 characters pass,
    // which leaves one to six digits.
    const std::size_t fixed = fileName.size() + kInfix.size() + kExtension.size();
    if (name.size() <= fixed || name.size() > fixed + kMostDigits || name.substr(0, fileName.size()) != fileName ||
        name.substr(fileName.size(), kInfix.size()) != kInfix ||
        name.substr(name.size() - kExtension.size()) != kExtension) {
        return false;
    }
    const std::string_view digits = name.substr(fileName.size() + kInfix.size(), name.size() - fixed);
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

bool CopyToReplacement(const ReplacementSource& source, const ReplacementWrite& write, SystemFailure* failure) {
    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
        // A negative count means the source failed and has filled `failure`; zero means its end.
        const long count = source(buffer.data(), buffer.size(), failure);
        if (count < 0) return false;
        if (count == 0) return true;
        if (!write(std::string_view(buffer.data(), static_cast<std::size_t>(count)), failure)) return false;
    }
}

std::intptr_t CreateReplacement(const EditTarget& target, Replacement* replacement, SystemFailure* failure) {
    std::random_device random;
    // Only a taken name is retried; every other outcome returns at once.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The number is not zero-padded: 42 gives "-42.tmp", which is why IsReplacementName
        // accepts as few as one digit.
        const std::string suffix = std::string(kInfix) + std::to_string(random() % 1000000u) + std::string(kExtension);
        replacement->name = target.name + suffix;
        replacement->path = target.path + suffix;
        std::intptr_t handle = -1;
        switch (SystemCreateReplacement(target, *replacement, &handle, failure)) {
            case CreateOutcome::kCreated: return handle;
            case CreateOutcome::kNameTaken: continue;
            case CreateOutcome::kFailed: return -1;
            case CreateOutcome::kNotPermitted:
                replacement->blocked = ReplacementBlock::kDirectoryNotWritable;
                return -1;
        }
    }
    *failure = StepFailure(SystemStep::kNoFreeName);
    return -1;
}
