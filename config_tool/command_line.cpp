/*
 * Splits a command's arguments into operands, the --json flag, and the values of --section, --key
 * and --number. ParseCommandLine fills a CommandLine and returns the reason in words on failure.
 * ParseCommandArguments wraps it, also checks for an exact operand count, and reports wrong usage
 * on err with the status ReportWrongUsage gives.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>

#include "tool_status.h"

namespace {

// True only when the whole text is a decimal int32. "42" and "-5" pass; "4x", "+5", "" and
// out-of-range digits fail.
bool ParseNumber(const std::string& text, std::int32_t* number) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, *number);
    return !text.empty() && problem == std::errc() && stop == end;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                      CommandLine* line, std::string* error) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-", any word without a leading dash, and everything after "--" are operands,
        // wherever they stand.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            line->operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (std::find(allowed.begin(), allowed.end(), argument) == allowed.end()) {
            *error = "unknown option " + argument;
            return false;
        }
        if (argument == "--json") {
            line->json = true;
            continue;
        }
        // Every allowed option except --json takes the next argument as its value, whatever it
        // looks like, so "--key --json" sets the key to "--json".
        if (i + 1 == arguments.size()) {
            *error = "option " + argument + " needs a value";
            return false;
        }
        const std::string& value = arguments[++i];
        // If an option is given twice, the later value wins.
        if (argument == "--section") line->section = value;
        if (argument == "--key") line->key = value;
        if (argument == "--number") {
            std::int32_t number;
            if (!ParseNumber(value, &number)) {
                *error = "--number takes a decimal 32-bit integer, not \"" + value + "\"";
                return false;
            }
            line->number = number;
        }
    }
    return true;
}

bool ParseCommandArguments(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                           std::size_t operands, const char* usage, CommandLine* line, std::ostream& err, int* status) {
    std::string error;
    if (!ParseCommandLine(arguments, allowed, line, &error)) {
        *status = ReportWrongUsage(err, error);
        return false;
    }
    if (line->operands.size() != operands) {
        *status = ReportWrongUsage(err, std::string("usage: ") + kToolName + " " + usage);
        return false;
    }
    return true;
}
