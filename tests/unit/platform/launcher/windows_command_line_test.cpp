/*
 * Checks that FormatWindowsCommandLine joins an argument list into one Windows command line, and
 * that SplitWindowsCommandLine turns that line back into the same list. Every case goes through
 * Format, which measures the line with a null buffer and then writes it. Plain arguments are
 * joined by single blanks. Arguments that splitting would change are quoted, with backslashes
 * escaped only where a quote follows them; argument 0 is quoted without escapes. A seeded random
 * round trip mixes blanks, tabs, quotes, backslashes and wildcards.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/launcher/windows_command_line.h"
#include "tests/support/windows_command_line_split.h"

namespace {

using Arguments = WindowsArguments;

// Measures with a null buffer, then writes into a string of exactly that length; the second call
// must report the same length, and the filler byte makes any position left unwritten show up as a
// mismatch.
std::string Format(const Arguments& arguments) {
    std::vector<const char*> argv;
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(argv.size());
    // The null ends argv as a C argument vector; argc, taken before it, does not count it.
    argv.push_back(nullptr);
    std::string line(FormatWindowsCommandLine(argc, argv.data(), nullptr), '\xEE');
    EXPECT_EQ(FormatWindowsCommandLine(argc, argv.data(), line.data()), line.size());
    return line;
}

TEST(WindowsCommandLine, PlainArgumentsAreJoinedBySingleBlanks) {
    EXPECT_EQ(Format({"VESTROPA", "a", "b", "c"}), "VESTROPA a b c");
    EXPECT_EQ(Format({"VESTROPA"}), "VESTROPA");
    EXPECT_EQ(Format({}), "");
    // Backslashes (trailing ones too), wildcards and other punctuation need
    // no quotes.
    EXPECT_EQ(Format({"C:\\bin\\VESTROPA.exe", "C:\\dir\\", "\\\\host\\share", "*", "a;b=c"}),
              "C:\\bin\\VESTROPA.exe C:\\dir\\ \\\\host\\share * a;b=c");
    EXPECT_EQ(Format({"p", "..\\..\\Files\\kalverion.ini"}), "p ..\\..\\Files\\kalverion.ini");
}

TEST(WindowsCommandLine, QuotesWhatTheSplittingWouldChange) {
    struct Row {
        const char* argument;
        const char* written;
    };
    const Row rows[] = {
        {"", R"("")"},
        {"a b", R"("a b")"},
        {"a\tb", "\"a\tb\""},
        {R"(a"b)", R"("a\"b")"},
        {R"(")", R"("\"")"},
        {R"(a\"b)", R"("a\\\"b")"},
        {R"(a\\"b)", R"("a\\\\\"b")"},
        {R"(a\b c)", R"("a\b c")"},
        {R"(dir with blank\)", R"("dir with blank\\")"},
        {R"(dir with blank\\)", R"("dir with blank\\\\")"},
        {R"(" \)", R"("\" \\")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.argument);
        EXPECT_EQ(Format({"p", row.argument}), std::string("p ") + row.written);
    }
}

TEST(WindowsCommandLine, ProgramNameIsQuotedWithoutEscapes) {
    EXPECT_EQ(Format({R"(C:\dir with blank\VESTROPA.exe)", "x"}), R"("C:\dir with blank\VESTROPA.exe" x)");
    EXPECT_EQ(Format({R"(C:\dir with blank\)", "x"}), R"("C:\dir with blank\" x)");
    EXPECT_EQ(Format({"", "x"}), R"("" x)");
    // No escape can carry a double quote in argument 0: it is left out.
    EXPECT_EQ(Format({R"(a"b)", "x"}), "ab x");
    // With the quote left out, the blank still calls for quotes.
    EXPECT_EQ(Format({R"(a" b)", "x"}), R"("a b" x)");
    EXPECT_EQ(Format({R"(")", "x"}), R"("" x)");
}

TEST(WindowsCommandLine, SplitsBackIntoTheSameArguments) {
    const Arguments cases[] = {
        {"VESTROPA", "a b", "", "c\td", R"(e"f)", R"(g\"h)", R"(i\\)", R"(j k\)", "*", R"(\\)"},
        {R"(C:\Program Files\VESTROPA.exe)", "1", "..\\..\\Files\\kalverion.ini", "3"},
        {"", "", ""},
    };
    for (const auto& arguments : cases) {
        EXPECT_EQ(SplitWindowsCommandLine(Format(arguments)), arguments) << Format(arguments);
    }

    // Random lists over the characters that matter; argument 0 holds no
    // double quote, which it cannot carry.
    const unsigned seed = 20070103;
    // A fixed seed repeats any failure, and the failure message prints it.
    std::mt19937 random(seed);
    const std::string_view characters = "a \t\"\\*";
    auto randomText = [&](std::string_view from) {
        std::string text(std::uniform_int_distribution<std::size_t>(0, 6)(random), ' ');
        for (auto& c : text) c = from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        return text;
    };
    for (int round = 0; round < 2000; ++round) {
        // Argument 0 draws from the characters without the double quote.
        Arguments arguments{randomText("a \t\\*")};
        const int count = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < count; ++i) arguments.push_back(randomText(characters));
        ASSERT_EQ(SplitWindowsCommandLine(Format(arguments)), arguments)
            << "seed " << seed << ", line " << Format(arguments);
    }
}

}  // namespace
