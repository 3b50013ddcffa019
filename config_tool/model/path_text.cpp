/*
 * Converts between the tool's char strings and std::filesystem paths byte for byte through
 * char8_t, and passes absolute-path resolution to the platform.
 */
#include "config_tool/model/path_text.h"

#include "platform/files/file_diagnosis.h"

namespace fs = std::filesystem;

fs::path PathOf(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string TextOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string AbsolutePath(const std::string& path) { return PlatformAbsolutePath(path); }
