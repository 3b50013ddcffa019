/*
 * Converts between UTF-16 and WTF-8 in two passes: a null output pointer only counts units or
 * bytes, and a second call with a buffer fills it and terminates it. DecodeWtf8Sequence refuses
 * overlong forms and code points above U+10FFFF but lets surrogates through, and Wtf8ToUtf16
 * writes them back as single units. Utf16ToWtf8 joins only a high surrogate directly followed by a
 * low one; PutWtf8 writes every other unit, a lone surrogate too, as three bytes.
 */
#include "platform/text/wtf8.h"

namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Appends the bytes of `code` (at most U+10FFFF) to `out` when it is not
// null; returns how many there are.
std::size_t PutWtf8(char32_t code, char* out) {
    unsigned char bytes[4];
    std::size_t count;
    if (code < 0x80) {
        bytes[0] = static_cast<unsigned char>(code);
        count = 1;
    } else if (code < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        count = 2;
    } else if (code < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        count = 3;
    } else {
        bytes[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
        bytes[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        bytes[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        count = 4;
    }
    if (out != nullptr) {
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<char>(bytes[i]);
    }
    return count;
}

}  // namespace

Wtf8Sequence DecodeWtf8Sequence(const char* text, std::size_t left) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[0];
    if (lead < 0x80) return {lead, 1};
    std::size_t length;
    char32_t code;
    char32_t smallest;
    // The lead's low bits start the code, and smallest is the least code point this length may
    // carry, which is how overlong forms are caught.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, smallest = 0x10000;
    } else {
        return {0, 0};  // a continuation byte, C0, C1 (always overlong) or F5..FF
    }
    // A sequence cut off by the end of the text is refused before any byte past `left` is read.
    if (left < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuationByte(bytes[i])) return {0, 0};
        code = (code << 6) | (bytes[i] & 0x3Fu);
    }
    // Example: E0 80 80 decodes to 0, below 0x800, so it is overlong; F4 90 80 80 gives 0x110000,
    // above the range.
    if (code < smallest || code > 0x10FFFF) return {0, 0};
    return {code, length};
}

std::size_t Utf16ToWtf8(const char16_t* text, std::size_t length, char* out) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < length; ++i) {
        char32_t code = text[i];
        if (IsHighSurrogate(code) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which becomes one
            // four-byte sequence.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        written += PutWtf8(code, out == nullptr ? nullptr : out + written);
    }
    // The terminator goes past `written`, so the buffer needs one byte more than the count.
    if (out != nullptr) out[written] = '\0';
    return written;
}

std::size_t Wtf8ToUtf16(const char* text, std::size_t length, char16_t* out) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < length;) {
        const Wtf8Sequence decoded = DecodeWtf8Sequence(text + i, length - i);
        if (decoded.length == 0) return kNotWtf8;
        i += decoded.length;
        // Surrogates written one by one (ED A0..BF ..) come back as the same
        // units, a lone one or the two halves of a pair alike.
        if (decoded.code >= 0x10000) {
            if (out != nullptr) {
                // Example: 0x1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its
                // low ten bits 0x200 give DE00.
                out[units] = static_cast<char16_t>(0xD800 + ((decoded.code - 0x10000) >> 10));
                out[units + 1] = static_cast<char16_t>(0xDC00 + ((decoded.code - 0x10000) & 0x3FF));
            }
            units += 2;
        } else {
            if (out != nullptr) out[units] = static_cast<char16_t>(decoded.code);
            ++units;
        }
    }
    if (out != nullptr) out[units] = u'\0';
    return units;
}
