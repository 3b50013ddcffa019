#pragma once

#include <string>
#include <vector>

// The file this program was started from.
std::string OwnProgramPath();

// The regular files this process holds open beyond its standard streams.
std::vector<std::string> OpenFiles();
