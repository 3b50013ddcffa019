#pragma once

// Test code only: the Windows runtime's splitting of a command line into
// arguments, for round trips of FormatWindowsCommandLine (unit test and
// fuzz target).

#include <string>
#include <string_view>
#include <vector>

using WindowsArguments = std::vector<std::string>;

inline bool IsWindowsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The Windows runtime's splitting, written from its rules (test code only):
// - argument 0 runs to its closing quote when it begins with one, else to
//   the first blank or tab; it knows no escapes;
// - after it, blanks and tabs outside double quotes separate arguments;
//   double quotes group and are removed;
// - backslashes are literal except before a double quote: 2n of them give n
//   and the quote groups, 2n + 1 give n and a literal quote;
// - inside a group, two double quotes in a row give one literal quote and
//   end the group.
inline WindowsArguments SplitWindowsCommandLine(std::string_view line) {
    WindowsArguments arguments(1);
    std::size_t i = 0;
    if (!line.empty() && line[0] == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) arguments[0] += line[i];
        if (i < line.size()) ++i;
    } else {
        for (; i < line.size() && !IsWindowsBlankOrTab(line[i]); ++i) arguments[0] += line[i];
    }
    for (;;) {
        while (i < line.size() && IsWindowsBlankOrTab(line[i])) ++i;
        if (i == line.size()) return arguments;
        std::string argument;
        bool grouped = false;
        while (i < line.size() && (grouped || !IsWindowsBlankOrTab(line[i]))) {
            if (line[i] == '\\') {
                std::size_t run = 0;
                while (i < line.size() && line[i] == '\\') ++run, ++i;
                const bool beforeQuote = i < line.size() && line[i] == '"';
                argument.append(beforeQuote ? run / 2 : run, '\\');
                if (beforeQuote && run % 2 == 1) argument += line[i++];
            } else if (line[i] == '"') {
                if (grouped && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    ++i;
                    grouped = false;
                } else {
                    grouped = !grouped;
                }
                ++i;
            } else {
                argument += line[i++];
            }
        }
        arguments.push_back(argument);
    }
}
