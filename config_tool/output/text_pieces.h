#pragma once

// Text as the output takes it apart: UTF-8 characters, control characters
// among them, and bytes that are no UTF-8 (a deciphered value may hold any
// byte). Shared by the shell quoting and the JSON writer.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/hex_digits.h"
#include "platform/text/wtf8.h"

// The length of the UTF-8 sequence at text[i], or 0 for a byte that starts
// none (a surrogate is WTF-8 only, no UTF-8).
inline std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t* code) {
    const Wtf8Sequence sequence = DecodeWtf8Sequence(text.data() + i, text.size() - i);
    if (sequence.length == 0 || IsSurrogate(sequence.code)) return 0;
    *code = sequence.code;
    return sequence.length;
}

inline bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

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

// Two upper-case hexadecimal digits for `byte`.
inline void AppendHexByte(std::string* out, unsigned char byte) {
    *out += kHexDigits[byte >> 4];
    *out += kHexDigits[byte & 0x0F];
}

// "U+03A9": a character by its code point, at least four hexadecimal digits.
inline std::string CodePointText(char32_t code) {
    std::string text = "U+";
    if (code > 0xFFFFF) text += kHexDigits[(code >> 20) & 0xF];
    if (code > 0xFFFF) text += kHexDigits[(code >> 16) & 0xF];
    AppendHexByte(&text, static_cast<unsigned char>(code >> 8));
    AppendHexByte(&text, static_cast<unsigned char>(code));
    return text;
}
