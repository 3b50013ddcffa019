#include "config_tool/output/shell_quoting.h"

#include <algorithm>

#include "config_tool/output/text_pieces.h"

namespace {

// For a quoting that escapes a control character byte by byte.
template <typename Byte>
auto EachByte(Byte byte) {
    return [byte](char32_t, std::string_view bytes) {
        for (const char c : bytes) byte(static_cast<unsigned char>(c));
    };
}

std::string PosixQuote(std::string_view text) {
    std::string quoted;
    enum { kNone, kSingle, kDollar } open = kNone;  // inside '...' or $'...'
    const auto openAs = [&](decltype(open) kind) {
        if (open == kind) return;
        if (open != kNone) quoted += '\'';
        quoted += kind == kDollar ? "$'" : "'";
        open = kind;
    };
    const auto escaped = [&](unsigned char byte) {
        openAs(kDollar);
        quoted += "\\x";
        AppendHexByte(&quoted, byte);
    };
    ForEachPiece(
        text,
        [&](std::string_view piece, char32_t code) {
            openAs(kSingle);
            quoted += code == '\'' ? std::string_view("'\\''") : piece;
        },
        EachByte(escaped), escaped);
    if (open == kNone) return "''";
    return quoted + '\'';
}

// For cmd, which reads a command line twice before the program's runtime
// splits it: first it expands %NAME% wherever it stands, quoted or not (on
// the interactive command line a name that is not set stays as it is);
// then, outside double quotes, it takes ^ & | < > ( ) as its own, ^ making
// the character after it plain. Every " toggles its quoting, \" too; ^"
// toggles nothing. The runtime (msvcrt) takes "..." as a group, \" as a
// literal quote and 2n backslashes before a quote as n. Doubling a quote
// inside a group ("") is no way out: msvcrt ends the group there, so a
// blank after it would split the argument.
//
// So the text goes in groups "..." that cmd and the runtime both take as
// quoted, and between groups, where neither quotes:
//   - a " as \^": cmd keeps its quoting and drops the ^, the runtime reads
//     \" as a quote of the text;
//   - a % as ^%: every %...% cmd then finds names a variable ending in ^,
//     which is not set, so nothing is expanded; the ^ goes.
// A group's backslashes before its closing quote are doubled. (!NAME! is
// expanded only under delayed expansion, which a command line has not
// unless started so.)
//
// A control character, a lone surrogate or a byte that is no text cannot be
// typed on a cmd line at all: it is named (U+000A, byte 0xFC) between the
// quoted pieces, and a note says so, rather than an escape cmd would take
// as its characters.
//
// In a batch file cmd expands %NAME% before it looks at ^, so there a % is
// written %%, inside the group (`batchFile`).
std::string WindowsQuote(std::string_view text, bool batchFile) {
    std::string quoted;  // the pieces so far, joined by " + "
    std::string word;    // the typeable piece being built
    bool inGroup = false;
    std::size_t backslashes = 0;  // at the end of the open group
    bool untypeable = false;
    const auto closeGroup = [&] {
        if (!inGroup) return;
        word.append(backslashes, '\\');
        word += '"';
        inGroup = false;
    };
    const auto append = [&](const std::string& piece) {
        if (!quoted.empty()) quoted += " + ";
        quoted += piece;
    };
    const auto named = [&](const std::string& name) {
        closeGroup();
        if (!word.empty()) append(word);
        word.clear();
        append(name);
        untypeable = true;
    };
    for (std::size_t i = 0; i < text.size();) {
        const Wtf8Sequence sequence = DecodeWtf8Sequence(text.data() + i, text.size() - i);
        const char32_t code = sequence.code;
        if (sequence.length == 0) {
            std::string name = "byte 0x";
            AppendHexByte(&name, static_cast<unsigned char>(text[i]));
            named(name);
            ++i;
            continue;
        }
        if (IsControl(code) || IsSurrogate(code)) {
            named(CodePointText(code));
        } else if (code == '"' || (code == '%' && !batchFile)) {
            closeGroup();
            word += code == '"' ? "\\^\"" : "^%";
        } else {
            if (!inGroup) {
                word += '"';
                inGroup = true;
                backslashes = 0;
            }
            backslashes = code == '\\' ? backslashes + 1 : 0;
            word.append(code == '%' ? "%%" : text.substr(i, sequence.length));
        }
        i += sequence.length;
    }
    closeGroup();
    if (!word.empty()) append(word);
    if (quoted.empty()) return "\"\"";
    return untypeable ? quoted + " (cannot be typed on a cmd line)" : quoted;
}

}  // namespace

// Most texts (a file's sections, keys and values) are printable ASCII that
// the quoting only encloses: a quote, a "%" for cmd, a backslash that ends
// the text (cmd's runtime would take it with the closing quote) or any
// other byte takes the long way.
bool OnlyEnclosed(std::string_view text, bool windows) {
    if (text.empty() || (windows && text.back() == '\\')) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= ' ' && c <= '~' && c != '\'' && c != '"' && c != '%'; });
}

bool AppendEnclosedText(std::string* quoted, std::string_view text) {
    const bool windows = kPlatformConventions == CommandLineConventions::kWindows;
    if (!OnlyEnclosed(text, windows)) return false;
    const char quote = windows ? '"' : '\'';
    *quoted += quote;
    *quoted += text;
    *quoted += quote;
    return true;
}

std::string QuoteTextFor(std::string_view text, CommandLineConventions conventions) {
    const bool windows = conventions == CommandLineConventions::kWindows;
    if (OnlyEnclosed(text, windows)) {
        const char quote = windows ? '"' : '\'';
        std::string quoted;
        quoted.reserve(text.size() + 2);
        quoted += quote;
        quoted += text;
        quoted += quote;
        return quoted;
    }
    return windows ? WindowsQuote(text, false) : PosixQuote(text);
}

std::string QuoteTextForBatchFile(std::string_view text) { return WindowsQuote(text, true); }

std::string QuoteValueFor(std::string_view text, CommandLineConventions conventions) {
    std::string quoted = QuoteTextFor(text, conventions);
    if (conventions == CommandLineConventions::kWindows && text.find('%') != std::string_view::npos) {
        quoted += " (in a batch file: " + QuoteTextForBatchFile(text) + ")";
    }
    return quoted;
}

std::string QuoteValue(std::string_view text) { return QuoteValueFor(text, kPlatformConventions); }

std::string QuoteText(std::string_view text) { return QuoteTextFor(text, kPlatformConventions); }

bool IsPlainText(std::string_view text) {
    bool plain = true;
    ForEachPiece(
        text, [](std::string_view, char32_t) {}, [&](char32_t, std::string_view) { plain = false; },
        [&](unsigned char) { plain = false; });
    return plain;
}
