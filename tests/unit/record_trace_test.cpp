// Where the lines the walk reads lie in the file's bytes: every line's bytes,
// read in text mode on their own, give the line's text, and the lines follow
// one another without a gap up to the end of the text.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "record_model.h"
#include "record_trace.h"

namespace {

using namespace std::string_literals;

void ExpectLinesCoverTheText(const std::string& bytes) {
    RecordTrace trace;
    StartRecordTrace(&trace, bytes);
    RawRecord record;
    std::size_t records = 0;
    while (TraceNextRecord(&trace, &record)) {
        ++records;
        ASSERT_GE(trace.lines.size(), 2u);
        EXPECT_EQ(trace.lines[trace.lines.size() - 2].lineNumber, record.headLineNumber);
        EXPECT_EQ(trace.lines.back().lineNumber, record.entryLineNumber);
    }
    EXPECT_EQ(records, model::Walk(bytes).size());
    std::size_t expectedBegin = 0;
    for (const TracedLine& line : trace.lines) {
        EXPECT_EQ(line.begin, expectedBegin) << "line " << line.lineNumber;
        ASSERT_LE(line.begin, line.end);
        EXPECT_EQ(model::Translate(bytes.substr(line.begin, line.end - line.begin)), line.text)
            << "line " << line.lineNumber;
        expectedBegin = line.end;
    }
    EXPECT_EQ(expectedBegin, std::min(bytes.find('\x1A'), bytes.size()));
}

TEST(RecordTrace, MapsEachLineToItsBytes) {
    const std::string over = std::string(250, 'h');
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"LF", ";S;\n1;K;AB\n;T;\n2;L;CD\n"},
        {"CR LF", ";S;\r\n1;K;AB\r\n;T;\r\n2;L;CD\r\n"},
        {"lone CR and CR CR LF", ";S\r;\n1;K;A\rB\r\r\n;T;\r\n2;L;CD\n"},
        {"0x1A in a line",
         ";S;\n1;K;AB\n;T;\n2;L;C\x1A"
         "D\n;U;\n3;M;EF\n"},
        {"0x1A last", ";S;\n1;K;AB\n\x1A"},
        {"no final line end", ";S;\n1;K;AB"},
        {"odd line count", ";S;\n1;K;AB\n;T;\n"},
        {"zero bytes", ";S\0;\n1;K;A\0B\n;T;\n2;L;CD\n"s},
        {"over-long head line", ";S;" + over + "\n1;K;AB\n;T;\n2;L;CD\n"},
        {"over-long entry line", ";S;\n1;K;" + std::string(500, 'A') + "\n;T;\n2;L;CD\n"},
        {"CR LF just past a head line's limit", std::string(199, 'h') + "\r\n1;K;AB\r\n;T;\r\n2;L;CD\r\n"},
        {"CR LF just at a head line's limit", std::string(198, 'h') + "\r\n1;K;AB\r\n"},
        // The reader holds 256 bytes at a time: a CR LF across a refill.
        {"CR LF across a refill", std::string(255, 'x') + "\r\n1;K;AB\r\n"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectLinesCoverTheText(row.bytes);
    }
}

TEST(RecordTrace, MapsEachLineToItsBytesInRandomFiles) {
    const auto seed = std::random_device{}();
    std::printf("RecordTrace seed: %u\n", seed);
    std::mt19937 random(seed);
    // Mostly line ends of every kind, with the bytes that change the reading.
    const std::string alphabet = "ab;;\n\n\r\r\n\x1A\0"s;
    for (int trial = 0; trial < 300; ++trial) {
        std::string bytes;
        const std::size_t length = random() % 1200;
        const std::size_t lineLength = 1 + random() % 450;
        for (std::size_t i = 0; i < length; ++i) {
            bytes += random() % lineLength == 0 ? alphabet[random() % alphabet.size()] : 'a';
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial));
        ExpectLinesCoverTheText(bytes);
    }
}

}  // namespace
