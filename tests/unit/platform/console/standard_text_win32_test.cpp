// The conversions at the edge of the Windows seam: the wide arguments made
// UTF-8 (WTF-8), text written to a console, and text in a code page, to the
// record file or to a pipe or a file of output. Windows builds only.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console/file_text_win32.h"
#include "platform/console/standard_text_win32.h"
#include "platform/text/wide_text_win32.h"
#include "tests/support/long_path.h"
#include "tests/support/temp_tree.h"
#include "tests/support/wine_win32.h"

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

TEST(CodePageText, TakesNoLookAlikeAndTellsTheFirstCharacterLacking) {
    const struct {
        std::wstring text;
        unsigned codePage;
        std::string bytes;  // all of them, or those before the character lacking
        std::size_t lacking = std::wstring::npos;
    } rows[] = {
        {L"", 1252, ""},
        {L"M\x00FCller \x20AC", 1252, "M\xFCller \x80"},
        {L"M\x00FCller", 437, "M\x81ller"},  // the OEM code page of a console
        {L"M\x00FCller \x20AC", 437, "M\x81ller ", 7},
        {L"\x30C7\x30FC\x30BF", 932, "\x83\x66\x81\x5B\x83\x5E"},
        {L"M\x00FCller", 932, "M", 1},
        // Windows' best fit has look-alikes for these: "O", "A", a real quote.
        {L"\x03A9mega", 1252, "", 0},
        {L"ab\x0100", 1252, "ab", 2},
        {L"a\xFF02", 1252, "a", 1},
        // A surrogate pair is one character; a lone surrogate is none.
        {L"x\xD83D\xDE00y", 1252, "x", 1},
        {L"a\xD800"
         L"b",
         1252, "a", 1},
        // UTF-8 and GB18030 hold every character, but no lone surrogate.
        {L"\x03A9\xD83D\xDE00", 65001, "\xCE\xA9\xF0\x9F\x98\x80"},
        {L"a\xDC00", 65001, "a", 1},
        {L"\x03A9", 54936, "\xA6\xB8"},
        {L"\x03A9\xD800", 54936, "\xA6\xB8", 1},
    };
    for (const auto& row : rows) {
        // Wine has no code page 54936 (measured); Windows has it since Vista.
        if (!IsValidCodePage(row.codePage) && RunningUnderWine()) continue;
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(row.text.begin(), row.text.end())) + " in " +
                     std::to_string(row.codePage));
        std::string bytes = "stale";
        std::size_t lacking = 99;
        EXPECT_EQ(CodePageTextOf(row.text, row.codePage, &bytes, &lacking), row.lacking == std::wstring::npos);
        EXPECT_EQ(bytes, row.bytes);
        if (row.lacking != std::wstring::npos) {
            EXPECT_EQ(lacking, row.lacking);
        }
    }
}

// Output to a file, as to a pipe: in the code page its reader expects (the
// ANSI code page here, where this process has no console), line by line.
class CodePageOutput : public testing::Test {
protected:
    void SetUp() override {
        if (ReaderCodePage() == CP_UTF8 || ReaderCodePage() == 54936) {
            GTEST_SKIP() << "code page " << ReaderCodePage() << " holds every character";
        }
    }

    // Writes `pieces` through a StandardTextOutput on a file and gives what
    // the file holds; `finished` tells whether Finish succeeded.
    std::string Written(const std::vector<std::string>& pieces, StandardTextOutput::StandIn standIn, bool utf8,
                        bool* finished, std::optional<OutputRefusal>* refusal = nullptr) const {
        const auto path = tree_ / "out.txt";
        std::FILE* file = _wfopen(path.wstring().c_str(), L"wb");
        EXPECT_NE(file, nullptr);
        {
            StandardTextOutput text(file, standIn);
            if (utf8) text.UseUtf8();
            std::ostream out(&text);
            for (const std::string& piece : pieces) out << piece;
            *finished = text.Finish();
            if (refusal != nullptr) *refusal = text.Refused();
        }
        std::fclose(file);
        return ReadFileBytes(path);
    }

    TempTree tree_;
    // No code page but UTF-8 and GB18030 has the emoji.
    const std::vector<std::string> pieces_ = {"first\nsec", "ond \xF0\x9F\x98", "\x80 half\nthird\n", "fourth"};
};

TEST_F(CodePageOutput, RefusesTheLineOfACharacterTheCodePageLacksAndAllAfter) {
    bool finished = true;
    std::optional<OutputRefusal> refusal;
    EXPECT_EQ(Written(pieces_, nullptr, false, &finished, &refusal), "first\r\n");
    EXPECT_FALSE(finished);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->character, U'\U0001F600');
    EXPECT_EQ(refusal->codePage, ReaderCodePage());
    // A line longer than what is held otherwise is held whole: refused whole.
    const std::string longLine = std::string(10000, 'x') + "\xE2\x82\xAC\xF0\x9F\x98\x80\n";
    EXPECT_EQ(Written({"a\n", longLine, "b\n"}, nullptr, false, &finished), "a\r\n");
    EXPECT_FALSE(finished);
}

TEST_F(CodePageOutput, StandsInForItOnStandardErrorAndTakesUtf8WhenAsked) {
    bool finished = false;
    const auto standIn = [](char32_t code) {
        std::string text = "<";
        text += std::to_string(code);
        return text + ">";
    };
    EXPECT_EQ(Written(pieces_, standIn, false, &finished), "first\r\nsecond <128512> half\r\nthird\r\nfourth");
    EXPECT_TRUE(finished);
    EXPECT_EQ(Written(pieces_, nullptr, true, &finished), "first\r\nsecond \xF0\x9F\x98\x80 half\r\nthird\r\nfourth");
    EXPECT_TRUE(finished);
}

}  // namespace
