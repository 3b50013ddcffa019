// The conversions at the edge of the Windows seam: the wide arguments made
// UTF-8 (WTF-8), and text written to a console. Windows builds only.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "standard_text_win32.h"
#include "wide_text_win32.h"

namespace {

TEST(NarrowArguments, GivesTheWtf8OfEachArgument) {
    const wchar_t* wide[] = {L"VESTROPA", L"\x03A9mega", L"", L"\xD83D\xDE00", L"a\xD800z", L"\xFF02 \xFF3C", nullptr};
    char** narrow = NarrowArguments(6, wide);
    ASSERT_NE(narrow, nullptr);
    const std::vector<std::string> expected = {"VESTROPA", "Ωmega", "", "😀", "a\xED\xA0\x80z", "＂ ＼"};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(std::string(narrow[i]), expected[i]) << i;
    EXPECT_EQ(narrow[6], nullptr);
    std::free(narrow);

    char** none = NarrowArguments(0, wide);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none[0], nullptr);
    std::free(none);
}

TEST(ConsoleText, GivesTheConsoleCharactersAndCrLf) {
    const struct {
        std::string utf8;
        std::wstring console;
    } rows[] = {
        {"", L""},
        {"a\nb\n", L"a\r\nb\r\n"},
        {"Ωμέγα 日本 😀 e\xCC\x81", L"\x03A9\x03BC\x03AD\x03B3\x03B1 \x65E5\x672C \xD83D\xDE00 e\x0301"},
        {"\xED\xA0\x80", std::wstring(1, L'\xD800')},  // a lone surrogate stays one
        // bytes that start no sequence, a sequence cut short, an overlong one
        {"\xFF\x80", L"\xFFFD\xFFFD"},
        {"\xE6\x97z", L"\xFFFD\xFFFDz"},
        {"\xC0\xAF", L"\xFFFD\xFFFD"},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(ConsoleTextOf(row.utf8.data(), row.utf8.size()) == row.console) << testing::PrintToString(row.utf8);
    }
}

TEST(ConsoleText, HoldsBackASequenceTheNextBytesMayFinish) {
    const struct {
        std::string text;
        std::size_t finished;
    } rows[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3", 1},
        {"a\xC3\xA9", 3},
        {"a\xE6\x97", 1},
        {"a\xF0\x9F\x98", 1},
        {"\xF0\x9F\x98\x80", 4},
        {"a\x80\x80\x80", 4},
        {"a\xFF", 2},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FinishedTextLength(row.text.data(), row.text.size()), row.finished)
            << testing::PrintToString(row.text);
    }
}

}  // namespace
