#pragma once

#include <ostream>
#include <string>
#include <vector>

// vestropa-config with `arguments` (those after its own name): writes its
// output to `out`, its errors to `err`, and returns its exit status. Output
// that cannot be written is told on `err` and fails the run, but where its
// reader has gone (a closed pipe) a command that only reads ends quietly
// with its own status; set still tells whether the value was set.
int RunConfigTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
