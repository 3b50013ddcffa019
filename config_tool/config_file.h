#pragma once

#include <string>

// Reads the whole file at `path` into `bytes`, opened the way the launcher
// opens it. False when it cannot be opened or read.
bool LoadConfigFile(const std::string& path, std::string* bytes);

// Replaces the file at `path` by `bytes` so that a crash or a full disk
// leaves either the old file whole or the new one: the bytes go to a new
// file beside it (same directory, so the same file system), reach the disk,
// and only then take the old file's place in one rename. False, with the
// reason in `error` and the old file as it was, on any failure.
bool ReplaceConfigFile(const std::string& path, const std::string& bytes, std::string* error);
