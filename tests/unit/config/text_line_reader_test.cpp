#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/text_line_reader.h"
#include "tests/support/memory_source.h"

namespace {

using namespace std::string_literals;

struct Line {
    std::string text;
    long number;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* out) { *out << testing::PrintToString(line.text) << "@" << line.number; }

std::vector<Line> ReadAllLines(MemorySource memory, std::size_t size) {
    TextLineReader reader;
    StartTextLineReader(&reader, SourceOf(&memory));
    std::vector<Line> lines;
    std::vector<char> buffer(size, '\x55');
    while (std::size_t count = ReadTextLine(&reader, buffer.data(), size)) {
        EXPECT_LT(count, size);
        EXPECT_EQ(buffer[count], '\0');
        lines.push_back({std::string(buffer.data(), count), reader.lineNumber});
    }
    EXPECT_EQ(ReadTextLine(&reader, buffer.data(), size), 0u) << "the end stays the end";
    return lines;
}

TEST(TextLineReader, TranslatesAndBoundsLines) {
    struct Row {
        std::string bytes;
        std::size_t size;
        std::vector<Line> lines;
    };
    const std::string longLine(255, 'a');
    const Row rows[] = {
        {"", 10, {}},
        {"a\nb\n", 10, {{"a\n", 1}, {"b\n", 2}}},
        {"a\r\nb\r\n", 10, {{"a\n", 1}, {"b\n", 2}}},
        {"no line feed", 20, {{"no line feed", 1}}},
        {"a\rb\n", 10, {{"a\rb\n", 1}}},  // a lone carriage return is kept
        {"a\r", 10, {{"a\r", 1}}},
        {"a\r\r\n", 10, {{"a\r\n", 1}}},
        {"ab\032cd\n", 10, {{"ab", 1}}},  // 0x1A (octal 032) ends the file
        {"a\r\x1A\n", 10, {{"a\r", 1}}},
        {"\032a\n", 10, {}},
        // n bytes hold n - 1 characters; the rest of the line follows as
        // further lines of the same physical line.
        {"abcdef\nxy", 4, {{"abc", 1}, {"def", 1}, {"\n", 1}, {"xy", 2}}},
        {"abc\nd", 4, {{"abc", 1}, {"\n", 1}, {"d", 2}}},
        // CR LF becomes LF before lines are cut, so the CR takes no room.
        {"ab\r\ncd", 3, {{"ab", 1}, {"\n", 1}, {"cd", 2}}},
        {"a\r\nb", 3, {{"a\n", 1}, {"b", 2}}},
        // Zero bytes are characters like any other here.
        {"a\0b\n\0\n"s, 10, {{"a\0b\n"s, 1}, {"\0\n"s, 2}}},
        // CR LF across the refill of the reader's own buffer.
        {longLine + "\r\nb", 300, {{longLine + "\n", 1}, {"b", 2}}},
        {longLine + "\r\x1A", 300, {{longLine + "\r", 1}}},
    };
    for (const auto& row : rows) {
        for (std::size_t chunk : {1u, 2u, 3u, 1u << 20}) {
            for (bool failAtEnd : {false, true}) {
                SCOPED_TRACE(testing::PrintToString(row.bytes) + " size " + std::to_string(row.size) + " chunk " +
                             std::to_string(chunk) + (failAtEnd ? " ending in a read error" : ""));
                EXPECT_EQ(ReadAllLines({row.bytes, chunk, failAtEnd}, row.size), row.lines);
            }
        }
    }
}

TEST(TextLineReader, ReadErrorEndsTheReadingForGood) {
    // A source that fails once and would then go on: the reader does not
    // ask it again.
    struct FlakySource {
        int calls = 0;
    } flaky;
    const auto read = [](void* context, unsigned char* buffer, std::size_t) -> long {
        auto* source = static_cast<FlakySource*>(context);
        if (++source->calls == 2) return -1;
        buffer[0] = 'x';
        return 1;
    };
    TextLineReader reader;
    StartTextLineReader(&reader, ByteSource{read, &flaky});
    char line[10];
    EXPECT_EQ(ReadTextLine(&reader, line, sizeof line), 1u);
    EXPECT_STREQ(line, "x");
    EXPECT_EQ(ReadTextLine(&reader, line, sizeof line), 0u);
    EXPECT_EQ(flaky.calls, 2);
}

}  // namespace
