#pragma once

#include <filesystem>
#include <string>

// Paths are UTF-8 (WTF-8 on Windows) inside the system; std::filesystem
// takes and gives that only as char8_t text.
std::filesystem::path PathOf(const std::string& text);
std::string TextOf(const std::filesystem::path& path);

// `path` made absolute against the current directory as the system
// resolves it (PlatformAbsolutePath); the path itself when that fails.
std::string AbsolutePath(const std::string& path);
