#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The arguments of one command, after the command's name, parsed.
struct CommandArguments {
    std::vector<std::string> operands;  // in order
    bool json = false;
    bool lookup = false;
    bool dryRun = false;
    bool force = false;
    bool allowNoProgram = false;
    bool standardInput = false;  // --stdin: the value comes from standard input
    bool showSecrets = false;
    std::optional<std::string> section;
    std::optional<std::string> key;
    std::optional<std::int32_t> number;
};

// Takes the options named in `allowed` anywhere among the operands: the
// flags "--json", "--lookup", "--dry-run", "--force", "--allow-no-program",
// "--stdin" and "--show-secrets", and "--section", "--key" and "--number" with a
// value, as "--key K" or "--key=K"; "--" makes everything after it an
// operand. False, with the reason in `error`, on an unknown option, a
// missing value, a value given to a flag, an option with a value given
// twice or a number that is not a decimal 32-bit integer.
bool ParseCommandLine(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                      CommandArguments* parsed, std::string* error);

// ParseCommandLine for a command that takes `fewest` to `most` operands.
// On wrong usage it reports it on `err` with `usage` ("show FILE [--json]")
// and leaves the exit status in `status`.
bool ParseCommandArguments(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                           std::size_t fewest, std::size_t most, const char* usage, CommandArguments* parsed,
                           std::ostream& err, int* status);

// The file's bytes for a text the user gave (a value, a section, a key).
// False when the file's code page has no character for one of its own.
bool TextToFileBytes(const std::string& text, std::string* bytes);
