#include "shell_quoting.h"

#include "text_pieces.h"

namespace {

// For the quotings that escape a control character byte by byte.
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

std::string WindowsQuote(std::string_view text) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    const auto escaped = [&](unsigned char byte) {
        backslashes = 0;
        quoted += "\\x";
        AppendHexByte(&quoted, byte);
    };
    ForEachPiece(
        text,
        [&](std::string_view piece, char32_t code) {
            if (code == '"') {
                quoted.append(backslashes, '\\');
                quoted += '\\';
            }
            backslashes = code == '\\' ? backslashes + 1 : 0;
            quoted += piece;
        },
        EachByte(escaped), escaped);
    // Backslashes before the closing quote would escape it.
    quoted.append(backslashes, '\\');
    return quoted + '"';
}

}  // namespace

std::string QuoteTextFor(std::string_view text, CommandLineConventions conventions) {
    return conventions == CommandLineConventions::kWindows ? WindowsQuote(text) : PosixQuote(text);
}

std::string QuoteText(std::string_view text) { return QuoteTextFor(text, kPlatformConventions); }

bool IsPlainText(std::string_view text) {
    bool plain = true;
    ForEachPiece(
        text, [](std::string_view, char32_t) {}, [&](char32_t, std::string_view) { plain = false; },
        [&](unsigned char) { plain = false; });
    return plain;
}
