#pragma once

#include <string>

#include "launch_explanation.h"

// The explanation for people: one step of the launcher's run per line or two.
std::string ExplanationText(const LaunchExplanation& explanation);

// The same as one JSON object; the members of steps the run does not reach
// are null.
std::string ExplanationJson(const LaunchExplanation& explanation);
