#pragma once

#include <string_view>

// True when `a` and `b` are the same but for the letter case of a to z:
// the same comparison as the launcher's name test, for the hints at names
// and fields that differ only in case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
