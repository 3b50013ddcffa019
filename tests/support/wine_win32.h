#pragma once

#include <filesystem>

#include "tests/support/long_path.h"  // RunningUnderWine

// Under Wine: copies `from` to `to` with the host's own cp, which Wine
// starts as it starts a Windows program. Wine keeps files on the host's
// file system, where `to` may differ from a name beside it in letter case
// alone, a name no Windows call makes there. False elsewhere, or when no
// file of that exact name and `from`'s size came within ten seconds.
bool CopyWithHostCommand(const std::filesystem::path& from, const std::filesystem::path& to);
