#pragma once

#include <ostream>
#include <string>
#include <vector>

// The status of a run whose output could not be written (a full disk, a
// closed standard output, a character the output's code page lacks),
// whatever its command would have ended with: none of the launcher's (0, 1,
// 99) nor another of the tool's, so that a script never takes a lost
// output for a verdict.
inline constexpr int kToolOutputLost = 4;

// vestropa-config with `arguments` (those after its own name): writes its
// output to `out`, its errors to `err`, and returns its exit status. Output
// that cannot be written is told on `err` and ends the run with
// kToolOutputLost, but where its reader has gone (a closed pipe) a command
// that only reads ends quietly with its own status; set still tells whether
// the value was set.
int RunConfigTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
