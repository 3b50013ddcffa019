#pragma once

#include <chrono>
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
    bool utf8 = false;
    bool lookup = false;
    bool dryRun = false;
    bool force = false;
    bool breakHardLinks = false;
    bool allowUnsafePath = false;
    bool allowNoProgram = false;
    bool standardInput = false;  // --stdin: the value comes from standard input
    bool showSecrets = false;
    std::optional<std::string> section;
    std::optional<std::string> key;
    std::optional<std::int32_t> number;
    std::optional<std::chrono::milliseconds> wait;
};

// Takes the options named in `allowed` anywhere among the operands: the
// flags "--json", "--lookup", "--dry-run", "--force", "--break-hard-links",
// "--allow-unsafe-path", "--allow-no-program", "--stdin" and
// "--show-secrets", and "--section",
// "--key", "--number" and "--wait" with a value, as "--key K" or "--key=K";
// "--" makes everything after it an operand. The flag "--utf8" is taken
// whatever `allowed` names: every command takes it. False, with the reason
// in `error`, on an unknown option, a missing value, a value given to a
// flag, an option with a value given twice, a number that is not a decimal
// 32-bit integer, or seconds that are not a decimal number of up to 7
// digits and 3 after the point.
bool ParseCommandLine(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                      CommandArguments* parsed, std::string* error);

// ParseCommandLine for a command that takes `fewest` to `most` operands.
// On wrong usage it reports it on `err` with `usage` ("show FILE [--json]")
// and leaves the exit status in `status`. Given --utf8 or --json, asks `out`
// and `err` for UTF-8 (ChooseOutputText).
bool ParseCommandArguments(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                           std::size_t fewest, std::size_t most, const char* usage, CommandArguments* parsed,
                           std::ostream& out, std::ostream& err, int* status);

// With `utf8` (--utf8, --json) the text to a pipe or a file is UTF-8 on
// Windows too, rather than the code page its reader expects (output_text.h).
void ChooseOutputText(bool utf8, std::ostream& out, std::ostream& err);

// The file's bytes for a text the user gave (a value, a section, a key).
// False when the file's code page has no character for one of its own.
bool TextToFileBytes(const std::string& text, std::string* bytes);
