#pragma once

#include <ostream>
#include <string>

#include "messages.h"

// Exit statuses of vestropa-config. explain ends with the status the
// launcher would end with instead (0, 1 or 99), or kLaunchCannotBeTold.
inline constexpr int kToolDone = 0;
inline constexpr int kToolFailed = 1;  // a file that cannot be read, no matching record, a refused set
inline constexpr int kToolWrongUsage = 2;
// explain: the launcher's end depends on what it would read from a FIFO or
// a device, or on a variant program this user cannot read. None of the
// launcher's own statuses, so that a script never takes it for one.
inline constexpr int kLaunchCannotBeTold = 3;

// "vestropa-config: FILE: reason" on standard error, and the status.
inline int FailWithFile(std::ostream& err, const std::string& file, const std::string& reason) {
    WriteFileError(err, file, reason);
    return kToolFailed;
}

inline int FailWithUsage(std::ostream& err, const std::string& reason) {
    WriteWrongUsage(err, reason);
    return kToolWrongUsage;
}
