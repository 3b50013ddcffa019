/*
 * Tests the two-pass conversions between UTF-16 and WTF-8: a call with a null output returns the
 * size needed (or kNotWtf8), and a second call fills a buffer of that size and must return the
 * same count. Well-formed text must equal ordinary UTF-8 in both directions. Lone surrogates must
 * survive a round trip. Byte strings that are not WTF-8 must already be refused by the sizing
 * pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/wtf8.h"

namespace {

std::string ToWtf8(const std::u16string& text) {
    // The first call only measures. The buffer is pre-filled with 0xEE, so any byte the second
    // call leaves unwritten shows up as a mismatch.
    std::string out(Utf16ToWtf8(text.data(), text.size(), nullptr), '\xEE');
    EXPECT_EQ(Utf16ToWtf8(text.data(), text.size(), out.data()), out.size());
    return out;
}

// The UTF-16, or "<not WTF-8>".
std::u16string ToUtf16(const std::string& text) {
    // The marker is checked before allocating, so a refused input is reported as the "<not WTF-8>"
    // text instead of being used as a length.
    const std::size_t units = Wtf8ToUtf16(text.data(), text.size(), nullptr);
    if (units == kNotWtf8) return u"<not WTF-8>";
    // U+EEEE fills the buffer so that units the second pass fails to write stand out in the
    // comparison.
    std::u16string out(units, u'\xEEEE');
    EXPECT_EQ(Wtf8ToUtf16(text.data(), text.size(), out.data()), units);
    return out;
}

TEST(Wtf8, WellFormedTextIsUtf8BothWays) {
    struct Row {
        std::u16string utf16;
        std::string utf8;
    };
    const Row rows[] = {
        {u"", ""},
        {u"kalverion.ini", "kalverion.ini"},
        {u"\u00FC", "\xC3\xBC"},                                          // ü, two bytes
        {u"\u03A9mega", "\xCE\xA9mega"},                                  // Ω
        {u"\u65E5\u672C\u8A9E", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},  // 日本語
        {u"\U0001F600", "\xF0\x9F\x98\x80"},                              // a surrogate pair, four bytes
        {u"\uFF02\uFF3C\u00A5", "\xEF\xBC\x82\xEF\xBC\xBC\xC2\xA5"},      // fullwidth " and \, yen
        {u"e\u0301", "e\xCC\x81"},                                        // a combining mark stays apart
        {u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    // Each row is checked both ways, so the encoder and the decoder must agree on the same pairs.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(ToWtf8(row.utf16), row.utf8);
        EXPECT_EQ(ToUtf16(row.utf8), row.utf16);
    }
}

TEST(Wtf8, LoneSurrogatesComeBackUnchanged) {
    const std::u16string rows[] = {
        {u'\xD800'}, {u'\xDFFF'}, {u'a', u'\xDC00', u'b'}, {u'\xD83D', u'x'}, {u'\xDE00', u'\xD83D'},
    };
    // Each row holds a surrogate that has no partner, including a low surrogate placed before a
    // high one, which does not form a pair.
    for (const std::u16string& row : rows) {
        const std::string wtf8 = ToWtf8(row);
        EXPECT_EQ(ToUtf16(wtf8), row);
    }
    // A lone surrogate takes the three-byte form: 0xD800 is 1101 1000 0000 0000, which gives 1110
    // 1101, 10 100000, 10 000000, that is ED A0 80.
    EXPECT_EQ(ToWtf8({u'\xD800'}), "\xED\xA0\x80");
    EXPECT_EQ(ToWtf8({u'\xDBFF', u'.'}), "\xED\xAF\xBF.");
}

TEST(Wtf8, BytesThatAreNoWtf8AreRefused) {
    for (const std::string& bytes : {
             std::string("\x80"),              // a stray continuation byte
             std::string("a\xC3"),             // cut short
             std::string("\xE6\x97"),          // cut short
             std::string("\xC3(", 2),          // a lead without its continuation
             std::string("\xC0\xAF"),          // overlong "/"
             std::string("\xE0\x80\xAF"),      // overlong "/"
             std::string("\xF0\x80\x80\xAF"),  // overlong "/"
             std::string("\xF4\x90\x80\x80"),  // above U+10FFFF
             std::string("\xFF"),
             std::string("\xFE\xFF"),
         }) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        // Only the sizing call is checked, so refusal must be detected without any output buffer.
        EXPECT_EQ(Wtf8ToUtf16(bytes.data(), bytes.size(), nullptr), kNotWtf8);
    }
    // A zero byte inside the counted length is a character like any other.
    EXPECT_EQ(ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

}  // namespace
