#include "command_arguments.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "file_text.h"
#include "output_text.h"
#include "tool_status.h"

namespace {

bool ParseNumber(const std::string& text, std::int32_t* number) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, *number);
    return !text.empty() && problem == std::errc() && stop == end;
}

// "10", "0.5": whole milliseconds, at most 9999999.999 seconds.
bool ParseSeconds(const std::string& text, std::chrono::milliseconds* duration) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 7 || fraction.size() > 3 || (point != std::string::npos && fraction.empty()) ||
        !digits(whole) || !digits(fraction)) {
        return false;
    }
    *duration = std::chrono::milliseconds(std::stoll(whole) * 1000 + std::stoll((fraction + "000").substr(0, 3)));
    return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                      CommandArguments* parsed, std::string* error) {
    const std::pair<std::string_view, bool CommandArguments::*> flags[] = {
        {"--json", &CommandArguments::json},
        {"--lookup", &CommandArguments::lookup},
        {"--dry-run", &CommandArguments::dryRun},
        {"--force", &CommandArguments::force},
        {"--break-hard-links", &CommandArguments::breakHardLinks},
        {"--allow-unsafe-path", &CommandArguments::allowUnsafePath},
        {"--allow-no-program", &CommandArguments::allowNoProgram},
        {"--stdin", &CommandArguments::standardInput},
        {"--show-secrets", &CommandArguments::showSecrets},
        {"--utf8", &CommandArguments::utf8},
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
        if (name != "--utf8" && std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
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
            (name == "--number" && parsed->number) || (name == "--wait" && parsed->wait)) {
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
        if (name == "--wait") {
            std::chrono::milliseconds wait;
            if (!ParseSeconds(value, &wait)) {
                *error = "--wait takes seconds, a decimal number such as 10 or 0.5, not \"" + value + "\"";
                return false;
            }
            parsed->wait = wait;
        }
    }
    return true;
}

bool ParseCommandArguments(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> allowed,
                           std::size_t fewest, std::size_t most, const char* usage, CommandArguments* parsed,
                           std::ostream& out, std::ostream& err, int* status) {
    std::string error;
    if (!ParseCommandLine(arguments, allowed, parsed, &error)) {
        *status = FailWithUsage(err, error);
        return false;
    }
    if (parsed->operands.size() < fewest || parsed->operands.size() > most) {
        *status = FailWithUsage(err, std::string("usage: ") + kToolName + " " + usage);
        return false;
    }
    ChooseOutputText(parsed->utf8 || parsed->json, out, err);
    return true;
}

void ChooseOutputText(bool utf8, std::ostream& out, std::ostream& err) {
    if (!utf8) return;
    AskForUtf8Output(out);
    AskForUtf8Output(err);
}

bool TextToFileBytes(const std::string& text, std::string* bytes) { return PlatformInternalToFileText(text, bytes); }
