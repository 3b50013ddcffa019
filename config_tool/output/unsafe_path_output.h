#pragma once

// A path to the file that others control: which directory or link, who,
// what they could do, and what makes the way safe.

#include <string>

#include "config_tool/edit/config_edit.h"

std::string UnsafePathText(const PathHazard& hazard);
