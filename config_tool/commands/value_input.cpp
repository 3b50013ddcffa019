/*
 * Gets the value that a command takes, from its operand, from standard input, or from two hidden
 * prompts at the terminal, and turns it into the file's bytes. TakeValue picks the source, and
 * OneLine or AskTwice check what was read. Each refusal writes its message through
 * FailWithoutFile, FailWithUsage or FailWithFile, stores the status in *status and returns false.
 * ValueFileBytes then converts the value with TextToFileBytes, and NameSeparatorByte adds to a
 * refusal the character whose code-page bytes hold a path separator. All of them walk the text
 * with DecodeWtf8Sequence and stop at the first byte that starts no sequence.
 */
#include "config_tool/commands/value_input.h"

#include <optional>
#include "config_tool/output/tool_names.h"

#include "config_tool/cli/tool_status.h"
#include "config_tool/output/given_text_output.h"
#include "platform/console/secret_input.h"
#include "platform/text/wtf8.h"

namespace {

// One line, as `echo VALUE |` and a file of one line give it.
bool OneLine(const CommandArguments& parsed, bool forFile, std::string text, std::string* value, std::ostream& out,
             std::ostream& err, int* status) {
    // Checked before any trimming, so a line end counts toward kStandardInputLimit.
    if (text.size() > kStandardInputLimit) {
        *status = FailWithoutFile(parsed, out, err, InputTooLongFailure(kStandardInputLimit));
        return false;
    }
    // No line at all (`false |`, </dev/null) blanks nothing.
    if (text.empty()) {
        *status = FailWithoutFile(parsed, out, err, InputEndedFailure(forFile));
        return false;
    }
    // Drops one LF and then one CR, so "pw\n" and "pw\r\n" both give "pw". A line that holds only
    // "\r\n" becomes empty and falls to the --allow-empty check below.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // A line end still left inside means more than one line: "a\nb\n" leaves "a\nb". Such input is
    // refused, not cut at its first line.
    if (text.find_first_of("\r\n") != std::string::npos) {
        *status = FailWithoutFile(parsed, out, err, InputNotOneLineFailure());
        return false;
    }
    if (text.empty() && !parsed.allowEmpty) {
        *status = FailWithoutFile(parsed, out, err, EmptyInputFailure(false, forFile));
        return false;
    }
    *value = std::move(text);
    return true;
}

bool AskTwice(const CommandArguments& parsed, std::string* value, std::ostream& out, std::ostream& err, int* status) {
    std::string again;
    const HiddenInput first = PlatformReadHiddenLine(kValuePrompt, value);
    // The second prompt is shown only after a first answer was read. Otherwise `second` carries
    // first's outcome, so the checks below need not test both.
    const HiddenInput second = first == HiddenInput::kRead ? PlatformReadHiddenLine(kValueAgainPrompt, &again) : first;
    // Having no terminal at all is treated as wrong usage, not as a failure: the command cannot
    // ask here, and the value must come as an operand or with --stdin.
    if (first == HiddenInput::kNoTerminal) {
        *status = FailWithUsage(parsed, out, err, {UsageProblemKind::kNoTerminal});
        return false;
    }
    if (second != HiddenInput::kRead) {
        *status = FailWithoutFile(parsed, out, err, TerminalUnreadableFailure());
        return false;
    }
    // Compared before the empty check, so two answers that differ are reported as differing even
    // when one of them is empty.
    if (*value != again) {
        *status = FailWithoutFile(parsed, out, err, EntriesDifferFailure());
        return false;
    }
    if (value->empty() && !parsed.allowEmpty) {
        *status = FailWithoutFile(parsed, out, err, EmptyInputFailure(true, true));
        return false;
    }
    return true;
}

}  // namespace

bool TakeValue(const CommandArguments& parsed, std::size_t operand, bool ask, std::string* value, std::ostream& out,
               std::ostream& err, int* status) {
    const bool given = parsed.operands.size() > operand;
    // An operand together with --stdin is refused before anything is read, so standard input is
    // left untouched.
    if (given && parsed.stdinValue) {
        *status = FailWithUsage(parsed, out, err, {UsageProblemKind::kValueGivenTwice});
        return false;
    }
    if (given) {
        *value = parsed.operands[operand];
        return true;
    }
    if (parsed.stdinValue) {
        std::string text;
        std::string reason;
        if (!PlatformReadStandardInput(&text, parsed.utf8, &reason)) {
            *status = FailWithoutFile(parsed, out, err, InputUnreadableFailure(reason));
            return false;
        }
        return OneLine(parsed, ask, std::move(text), value, out, err, status);
    }
    // Without `ask`, having neither an operand nor --stdin is wrong usage, and nothing is prompted
    // for.
    if (ask) return AskTwice(parsed, value, out, err, status);
    *status = FailWithUsage(parsed, out, err, {UsageProblemKind::kNoValue});
    return false;
}

namespace {

// The first character of `text` the file's code page lacks, where it is
// one alone (not only with its neighbours).
std::optional<char32_t> FirstLacking(const std::string& text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        const Wtf8Sequence sequence = DecodeWtf8Sequence(text.data() + at, text.size() - at);
        if (sequence.length == 0) return std::nullopt;
        // Each sequence is converted alone, so a character the code page maps only together with
        // its neighbours is not found here, and the result is null.
        if (!TextToFileBytes(text.substr(at, sequence.length), &bytes)) return sequence.code;
        at += sequence.length;
    }
    return std::nullopt;
}

// Where `text` is no UTF-8 (nor WTF-8): the offset of its first byte that
// starts no sequence.
std::optional<std::size_t> FirstNotUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const Wtf8Sequence sequence = DecodeWtf8Sequence(text.data() + at, text.size() - at);
        if (sequence.length == 0) return at;
        at += sequence.length;
    }
    return std::nullopt;
}

}  // namespace

void NameSeparatorByte(const CommandArguments& parsed, const std::string& text, Failure* failure) {
    if (!parsed.codePage) return;
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        const Wtf8Sequence sequence = DecodeWtf8Sequence(text.data() + at, text.size() - at);
        if (sequence.length == 0) return;
        // Only characters that take more than one UTF-8 byte and become more than one file byte
        // are tested, so a "\" typed as it stands is not named here. Only the first match is
        // named.
        if (sequence.length > 1 && TextToFileBytes(text.substr(at, sequence.length), &bytes) && bytes.size() > 1 &&
            bytes.find_first_of("\\/:") != std::string::npos) {
            // The note goes before the "; --allow-no-program" part of the refusal, or at its end
            // when the text has none, so the hint on the option stays last.
            const std::size_t end = failure->text.find("; " + OptionText(ToolOption::kAllowNoProgram));
            failure->text.insert(end == std::string::npos ? failure->text.size() : end,
                                 SeparatorByteText(*parsed.codePage, sequence.code, bytes));
            return;
        }
        at += sequence.length;
    }
}

bool ValueFileBytes(const CommandArguments& parsed, std::size_t operand, const std::string& text,
                    const std::string& file, std::string* bytes, std::ostream& out, std::ostream& err, int* status) {
    if (TextToFileBytes(text, bytes)) return true;
    // With --code-page, text that is not UTF-8 is reported by the offset and the value of its
    // first bad byte, not as a character the code page lacks.
    if (const auto notUtf8 = parsed.codePage ? FirstNotUtf8(text) : std::nullopt) {
        *status =
            FailWithFile(parsed, out, err, file,
                         ValueNotUtf8Failure(*parsed.codePage, *notUtf8, static_cast<unsigned char>(text[*notUtf8])));
        return false;
    }
    const bool given = parsed.operands.size() > operand;
    const Failure failure =
        ValueNotInCodePageFailure(given ? std::optional<std::string>(text) : std::nullopt, parsed.codePage,
                                  parsed.codePage ? FirstLacking(text) : std::nullopt);
    *status = FailWithFile(parsed, out, err, file, failure);
    return false;
}
