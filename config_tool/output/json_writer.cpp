/*
 * Builds JSON text by appending to plain strings. JsonString escapes a text piece by piece, and
 * the Append functions add a member or element to an object or array that is still open. A comma
 * goes before every value that does not directly follow an opening bracket. Callers write the
 * opening bracket, append, then close it themselves.
 */
#include "config_tool/output/json_writer.h"

#include "config_tool/output/text_pieces.h"

namespace {

void AppendSeparator(std::string* json) {
    const char last = json->empty() ? '\0' : json->back();
    // The comma depends only on the buffer's last character, so a value must be complete before
    // the next one is appended.
    if (last != '{' && last != '[') *json += ',';
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    ForEachPiece(
        text,
        [&](std::string_view piece, char32_t code) {
            // Among printable characters only the quote and backslash get a backslash; the piece
            // is copied as is, so multi-byte UTF-8 passes through unchanged.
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

std::string JsonBool(bool value) { return value ? "true" : "false"; }

std::string JsonStrings(const std::vector<std::string>& texts) {
    std::string json = "[";
    for (const std::string& text : texts) AppendJsonElement(&json, JsonString(text));
    return json + "]";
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
