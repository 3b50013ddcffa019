// PlatformFileTextToInternal: the record file's text as the system's own
// text. On POSIX the bytes as they are; on Windows the ANSI code page's
// characters as UTF-8, as CreateProcessA and the other A functions read
// them.

#include <gtest/gtest.h>

#include <string>

#include "platform/launcher/platform.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/text/wtf8.h"
#endif

namespace {

std::string ToInternal(const std::string& text) {
    const std::size_t length = PlatformFileTextToInternal(text.data(), text.size(), nullptr);
    EXPECT_LE(length, 3 * text.size());
    std::string out(length + 1, '\xEE');
    EXPECT_EQ(PlatformFileTextToInternal(text.data(), text.size(), out.data()), length);
    EXPECT_EQ(out[length], '\0') << "no terminator";
    out.resize(length);
    return out;
}

#ifdef _WIN32
// The whole text converted in one call, as CreateProcessA does.
std::string Reference(const std::string& text) {
    if (text.empty()) return "";
    const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
    const std::u16string utf16(wide.begin(), wide.end());
    std::string out(Utf16ToWtf8(utf16.data(), utf16.size(), nullptr), '\0');
    Utf16ToWtf8(utf16.data(), utf16.size(), out.data());
    return out;
}
#endif

TEST(PlatformFileTextToInternal, AsciiStaysAsItIs) {
    for (const std::string& text :
         {std::string(""), std::string("ORACLE"), std::string("SQLSERVER"), std::string("a\0b", 3)}) {
        EXPECT_EQ(ToInternal(text), text);
    }
    // Sizing alone writes nothing.
    EXPECT_EQ(PlatformFileTextToInternal("MSSQL", 5, nullptr), 5u);
}

#ifndef _WIN32
TEST(PlatformFileTextToInternal, BytesStayAsTheyAreOnPosix) {
    std::string every;
    for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
    EXPECT_EQ(ToInternal(every), every);
    EXPECT_EQ(ToInternal("\xCE\xA9\xFF\x80"), "\xCE\xA9\xFF\x80");
}
#else
TEST(PlatformFileTextToInternal, ReadsTheAnsiCodePageOnWindows) {
    std::string every;
    for (int byte = 1; byte < 256; ++byte) every += static_cast<char>(byte);
    EXPECT_EQ(ToInternal(every), Reference(every));
    if (GetACP() == 1252) {
        // e acute, the euro sign, and a byte without a character of its own
        // (U+0081, as Windows' table has it).
        EXPECT_EQ(ToInternal("\xE9\x80\x81"), "\xC3\xA9\xE2\x82\xAC\xC2\x81");
        EXPECT_EQ(ToInternal("ABC\xE9"), "ABC\xC3\xA9");
    }
}

TEST(PlatformFileTextToInternal, ConvertsALongTextAsAWhole) {
    // Longer than one piece of the conversion, with every byte at every
    // place of a piece's end.
    std::string text;
    for (int round = 0; round < 12; ++round) {
        for (int byte = 1; byte < 256; ++byte) text += static_cast<char>(byte);
        text += 'x';
    }
    for (std::size_t start = 0; start < 260; start += 1) {
        const std::string part = text.substr(start);
        ASSERT_EQ(ToInternal(part), Reference(part)) << "from " << start;
    }
}
#endif

}  // namespace
