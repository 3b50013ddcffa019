#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh directory tree for one test, removed with everything in it when
// the object goes.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::string& relative) const { return root_ / relative; }

    // Writes `bytes` to root/relative, making the directories on the way.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path root_;
};

std::string ReadFileBytes(const std::filesystem::path& path);

// The names in `directory`, sorted.
std::vector<std::string> FileNamesIn(const std::filesystem::path& directory);
