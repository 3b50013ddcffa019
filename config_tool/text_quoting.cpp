#include "text_quoting.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The escape both forms share, or nothing for a byte that stands as it is.
const char* ShortEscape(char c) {
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

void AppendHexByte(std::string* out, unsigned char byte) {
    *out += kHexDigits[byte >> 4];
    *out += kHexDigits[byte & 0x0F];
}

void AppendSeparator(std::string* json) {
    const char last = json->empty() ? '\0' : json->back();
    if (last != '{' && last != '[') *json += ',';
}

// Quotes `text`: the short escapes, `numberPrefix` and two hexadecimal
// digits for a byte `byNumber` picks, every other byte as it is.
std::string Quote(std::string_view text, bool (*byNumber)(unsigned char), const char* numberPrefix) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (const char* escape = ShortEscape(c)) {
            quoted += escape;
        } else if (byNumber(byte)) {
            quoted += numberPrefix;
            AppendHexByte(&quoted, byte);
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

}  // namespace

std::string QuoteText(std::string_view text) {
    const auto needsEscape = [](unsigned char byte) { return byte < 0x20 || byte >= 0x7F; };
    return Quote(text, needsEscape, "\\x");
}

std::string JsonString(std::string_view text) {
    const auto needsEscape = [](unsigned char byte) { return byte < 0x20 || byte >= 0x80; };
    return Quote(text, needsEscape, "\\u00");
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
