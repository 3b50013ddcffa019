#pragma once

#include <ostream>
#include <string>
#include <vector>

// vestropa-config with `arguments` (those after its own name): writes its
// output to `out`, its errors to `err`, and returns its exit status.
int RunConfigTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
