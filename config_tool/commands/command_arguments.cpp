#include "command_arguments.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "file_text.h"
#include "tool_status.h"

namespace {

bool ParseNumber(const std::string& text, std::int32_t* number) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, *number);
    return !text.empty() && problem == std::errc() && stop == end;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                      CommandArguments* parsed, std::string* error) {
    const std::pair<std::string_view, bool CommandArguments::*> flags[] = {
        {"--json", &CommandArguments::json},
        {"--lookup", &CommandArguments::lookup},
        {"--dry-run", &CommandArguments::dryRun},
        {"--force", &CommandArguments::force},
        {"--allow-no-program", &CommandArguments::allowNoProgram},
        {"--stdin", &CommandArguments::standardInput},
        {"--show-secrets", &CommandArguments::showSecrets},
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed->operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            *error = "unknown option " + name;
            return false;
        }
        const auto flag =
            std::find_if(std::begin(flags), std::end(flags), [&](const auto& f) { return f.first == name; });
        if (flag != std::end(flags)) {
            if (equals != std::string::npos) {
                *error = "option " + name + " takes no value";
                return false;
            }
            parsed->*(flag->second) = true;
            continue;
        }
        if (equals == std::string::npos && i + 1 == arguments.size()) {
            *error = "option " + name + " needs a value";
            return false;
        }
        const std::string value = equals == std::string::npos ? arguments[++i] : argument.substr(equals + 1);
        // A second value would silently win over the first.
        if ((name == "--section" && parsed->section) || (name == "--key" && parsed->key) ||
            (name == "--number" && parsed->number)) {
            *error = "option " + name + " given twice";
            return false;
        }
        if (name == "--section") parsed->section = value;
        if (name == "--key") parsed->key = value;
        if (name == "--number") {
            std::int32_t number;
            if (!ParseNumber(value, &number)) {
                *error = "--number takes a decimal 32-bit integer, not \"" + value + "\"";
                return false;
            }
            parsed->number = number;
        }
    }
    return true;
}

bool ParseCommandArguments(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                           std::size_t fewest, std::size_t most, const char* usage, CommandArguments* parsed,
                           std::ostream& err, int* status) {
    std::string error;
    if (!ParseCommandLine(arguments, allowed, parsed, &error)) {
        *status = FailWithUsage(err, error);
        return false;
    }
    if (parsed->operands.size() < fewest || parsed->operands.size() > most) {
        *status = FailWithUsage(err, std::string("usage: ") + kToolName + " " + usage);
        return false;
    }
    return true;
}

bool TextToFileBytes(const std::string& text, std::string* bytes) { return PlatformInternalToFileText(text, bytes); }
