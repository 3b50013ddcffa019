#pragma once

#include <string>

#include "config_tool/model/launch_explanation.h"

// The explanation for people: one step of the launcher's run per line or two.
// Where the launcher's record is a secret, its value, the names made of it
// and the program's path are masked unless `showSecrets`.
std::string ExplanationText(const LaunchExplanation& explanation, bool showSecrets);

// The same as one JSON object; the members of steps the run does not reach
// are null.
std::string ExplanationJson(const LaunchExplanation& explanation, bool showSecrets);
