#include "text_quoting.h"

#include "wtf8.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string* out, unsigned char byte) {
    *out += kHexDigits[byte >> 4];
    *out += kHexDigits[byte & 0x0F];
}

void AppendSeparator(std::string* json) {
    const char last = json->empty() ? '\0' : json->back();
    if (last != '{' && last != '[') *json += ',';
}

// C0 controls, DEL and the C1 range U+0080 to U+009F count as control characters.
bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// The length of the UTF-8 sequence at text[i], or 0 for a byte that starts
// none (a surrogate is WTF-8 only, no UTF-8).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* code) {
    const Wtf8Sequence sequence = DecodeWtf8Sequence(text.data() + i, text.size() - i);
    // Surrogate code points decode under WTF-8 but are refused here, so their bytes reach noText
    // one at a time.
    if (sequence.length == 0 || (sequence.code >= 0xD800 && sequence.code <= 0xDFFF)) return 0;
    *code = sequence.code;
    return sequence.length;
}

// Goes through `text` in order: `character` for each UTF-8 character that
// is no control character, `control` for each one that is, with its bytes,
// and `noText` for each byte that is no UTF-8.
template <typename Character, typename Control, typename NoText>
void ForEachPiece(std::string_view text, Character character, Control control, NoText noText) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceAt(text, i, &code);
        if (length == 0) {
            noText(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (IsControl(code)) {
            control(code, text.substr(i, length));
        } else {
            character(text.substr(i, length), code);
        }
        i += length;
    }
}

// For the quotings that escape a control character byte by byte.
template <typename Byte>
auto EachByte(Byte byte) {
    return [byte](char32_t, std::string_view bytes) {
        for (const char c : bytes) byte(static_cast<unsigned char>(c));
    };
}

std::string PosixQuote(std::string_view text) {
    std::string quoted;
    // Quoting switches between plain '...' for ordinary characters and $'...' for escapes, closing
    // one before opening the other: a, tab, b gives 'a'$'\x09''b'.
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
            // A single quote cannot stand inside '...', so it closes the quote, adds an escaped
            // quote and reopens.
            quoted += code == '\'' ? std::string_view("'\\''") : piece;
        },
        EachByte(escaped), escaped);
    if (open == kNone) return "''";
    return quoted + '\'';
}

std::string WindowsQuote(std::string_view text) {
    std::string quoted = "\"";
    // Counts the backslashes just written, since under Windows rules backslashes only escape when
    // a double quote follows them.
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
                // Before a double quote the run of backslashes is doubled and one more escapes the
                // quote: one backslash then a quote becomes three backslashes then the quote.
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

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    ForEachPiece(
        text,
        [&](std::string_view piece, char32_t code) {
            if (code == '"' || code == '\\') json += '\\';
            json += piece;
        },
        [&](char32_t code, std::string_view) {
            switch (code) {
                case '\n': json += "\\n"; return;
                case '\r': json += "\\r"; return;
                case '\t': json += "\\t"; return;
                default: break;
            }
            json += "\\u00";  // every control character is below U+00A0
            AppendHexByte(&json, static_cast<unsigned char>(code));
        },
        [&](unsigned char byte) {
            json += "\\uDC";
            AppendHexByte(&json, byte);
        });
    return json + '"';
}

void AppendJsonMember(std::string* json, std::string_view name, std::string_view value) {
    AppendSeparator(json);
    *json += JsonString(name);
    *json += ':';
    *json += value;
}

void AppendJsonElement(std::string* json, std::string_view value) {
    AppendSeparator(json);
    *json += value;
}
