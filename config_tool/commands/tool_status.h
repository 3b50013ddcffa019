#pragma once

#include <ostream>
#include <string>

#include "messages.h"

// Exit statuses of vestropa-config. explain ends with the status the
// launcher would end with instead (0, 1 or 99).
inline constexpr int kToolDone = 0;
inline constexpr int kToolFailed = 1;  // a file that cannot be read, no matching record, a refused set
inline constexpr int kToolWrongUsage = 2;

// "vestropa-config: FILE: reason" on standard error, and the status.
inline int FailWithFile(std::ostream& err, const std::string& file, const std::string& reason) {
    WriteFileError(err, file, reason);
    return kToolFailed;
}

inline int FailWithUsage(std::ostream& err, const std::string& reason) {
    WriteWrongUsage(err, reason);
    return kToolWrongUsage;
}
