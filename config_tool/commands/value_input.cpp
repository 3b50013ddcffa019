#include "value_input.h"

#include "secret_input.h"
#include "tool_status.h"

namespace {

// One line, as `echo VALUE |` and a file of one line give it.
bool OneLine(const CommandArguments& parsed, std::string text, std::string* value, std::ostream& out, std::ostream& err,
             int* status) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find_first_of("\r\n") != std::string::npos) {
        *status = FailWithoutFile(
            parsed, out, err,
            {"inputNotOneLine", "standard input holds more than one line; a value is one line of text"});
        return false;
    }
    *value = std::move(text);
    return true;
}

bool AskTwice(const CommandArguments& parsed, std::string* value, std::ostream& out, std::ostream& err, int* status) {
    std::string again;
    const HiddenInput first = PlatformReadHiddenLine("Value (not shown): ", value);
    const HiddenInput second = first == HiddenInput::kRead ? PlatformReadHiddenLine("The same again: ", &again) : first;
    if (first == HiddenInput::kNoTerminal) {
        *status = FailWithUsage(parsed, out, err, {UsageProblemKind::kNoTerminal});
        return false;
    }
    if (second != HiddenInput::kRead) {
        *status = FailWithoutFile(
            parsed, out, err, {"terminalUnreadable", "the value could not be read from the terminal; nothing written"});
        return false;
    }
    if (*value != again) {
        *status = FailWithoutFile(parsed, out, err, {"entriesDiffer", "the two entries differ; nothing written"});
        return false;
    }
    return true;
}

}  // namespace

bool TakeValue(const CommandArguments& parsed, std::size_t operand, bool ask, std::string* value, std::ostream& out,
               std::ostream& err, int* status) {
    const bool given = parsed.operands.size() > operand;
    if (given && parsed.standardInput) {
        *status = FailWithUsage(parsed, out, err, {UsageProblemKind::kValueGivenTwice});
        return false;
    }
    if (given) {
        *value = parsed.operands[operand];
        return true;
    }
    if (parsed.standardInput) {
        std::string text;
        std::string reason;
        if (!PlatformReadStandardInput(&text, parsed.utf8 || parsed.json, &reason)) {
            *status = FailWithoutFile(parsed, out, err,
                                      {"inputUnreadable", "standard input cannot be read: " + reason, reason});
            return false;
        }
        return OneLine(parsed, std::move(text), value, out, err, status);
    }
    if (ask) return AskTwice(parsed, value, out, err, status);
    *status = FailWithUsage(parsed, out, err, {UsageProblemKind::kNoValue});
    return false;
}
