#pragma once

#include <string>

// Reads the whole file at `path` into `bytes`, opened the way the launcher
// opens it. False when it cannot be opened or read.
bool LoadConfigFile(const std::string& path, std::string* bytes);
