#pragma once

#include <filesystem>
#include <string>

// The identity of the file at `path` as the sample variant program reports
// the files it holds open ("holds open (device:file): "): the device or volume and
// the file's number there. Empty when the file cannot be asked.
std::string FileIdentity(const std::filesystem::path& path);

// A path from its UTF-8 text, and the UTF-8 text of a path: on Windows the
// characters, whatever the ANSI code page holds; on POSIX the bytes.
inline std::filesystem::path PathOfUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
