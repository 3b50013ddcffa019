/*
 * Parses the line-by-line report of the sample variant program into a VariantReport. Each line is
 * matched against known prefixes, and repeated "holds open" and argument lines append to their
 * lists. Lines that match none are skipped.
 */
#include "tests/support/variant_report.h"

#include <sstream>

namespace {

bool TakeAfter(const std::string& line, const std::string& prefix, std::string* rest) {
    // A line shorter than the prefix fails the compare, so it is never cut.
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    *rest = line.substr(prefix.size());
    return true;
}

}  // namespace

VariantReport ParseVariantReport(const std::string& text) {
    VariantReport report;
    std::istringstream lines(text);
    std::string line;
    std::string rest;
    while (std::getline(lines, line)) {
        if (TakeAfter(line, "program: ", &rest)) {
            report.program = rest;
        } else if (TakeAfter(line, "working directory: ", &rest)) {
            report.workingDirectory = rest;
        } else if (TakeAfter(line, "standard input: ", &rest)) {
            report.standardInput = rest;
        } else if (TakeAfter(line, "holds open: ", &rest)) {
            report.openFiles.push_back(rest);
        } else if (TakeAfter(line, "holds open (device:file): ", &rest)) {
            report.openFileIdentities.push_back(rest);
        } else if (TakeAfter(line, "argument ", &rest) && rest.find(": [") != std::string::npos) {
            // "argument N: [text]": the text runs to the last "]" of the line.
            const auto open = rest.find(": [") + 3;
            // For "argument 2: [a]b]" the text starts after ": [" and ends at the last "]", giving
            // "a]b".
            report.arguments.push_back(rest.substr(open, rest.rfind(']') - open));
        }
    }
    return report;
}
