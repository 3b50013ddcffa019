#pragma once

// A failure of the system in a test's message: its step's number, the
// system's message and its subject; the words are output's.

#include <ostream>

#include "platform/files/system_failure.h"

inline std::ostream& operator<<(std::ostream& out, const SystemFailure& failure) {
    out << "step " << static_cast<int>(failure.step) << ": " << failure.systemMessage;
    if (!failure.laterMessage.empty()) out << ", then " << failure.laterMessage;
    if (!failure.subject.empty()) out << " (" << failure.subject << ")";
    return out;
}
