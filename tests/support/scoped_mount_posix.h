#pragma once

// A file system mounted on a directory of a test's own for as long as the
// object lives (Linux, as root; where mounting is not permitted, in a
// container without the capability, mounted() is false and the test skips).

#include <sys/mount.h>

#include <filesystem>
#include <string>

class ScopedMount {
public:
    // mount -t `type` -o `options` none `directory`, the directory made first.
    ScopedMount(const std::filesystem::path& directory, const std::string& type, const std::string& options = {})
        : directory_(directory) {
        std::filesystem::create_directories(directory);
        mounted_ = mount("none", directory.c_str(), type.c_str(), 0, options.empty() ? nullptr : options.c_str()) == 0;
    }
    ~ScopedMount() {
        if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path directory_;
    bool mounted_ = false;
};
