#pragma once

#include <ostream>
#include <string>

// Exit statuses of vestropa-config. explain ends with the status the
// launcher would end with instead (0, 1 or 99).
inline constexpr int kToolDone = 0;
inline constexpr int kToolFailed = 1;  // a file that cannot be read, no matching record, a refused set
inline constexpr int kToolWrongUsage = 2;

inline constexpr char kToolName[] = "vestropa-config";

// "vestropa-config: FILE: reason" on standard error.
inline int ReportFileError(std::ostream& err, const std::string& file, const std::string& reason) {
    err << kToolName << ": " << file << ": " << reason << "\n";
    return kToolFailed;
}

inline int ReportWrongUsage(std::ostream& err, const std::string& reason) {
    err << kToolName << ": " << reason << "\nTry '" << kToolName << " --help'.\n";
    return kToolWrongUsage;
}
