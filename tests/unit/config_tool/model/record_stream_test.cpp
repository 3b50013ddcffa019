// Where the lines the walk reads lie in the file's bytes: every line's bytes,
// read in text mode on their own, give the line's text, and the lines follow
// one another without a gap up to the end of the text, whatever the size of
// the pieces the file arrives in.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config_tool/model/record_stream.h"
#include "tests/support/memory_source.h"
#include "tests/support/record_model.h"
#include "tests/support/test_seed.h"

namespace {

using namespace std::string_literals;

// Walks the whole file through a RecordStream fed in pieces of the given size, checking each
// traced line once, in order, as soon as the stream has read it.
void ExpectLinesCoverTheText(const std::string& bytes, std::size_t chunk) {
    SCOPED_TRACE("pieces of " + std::to_string(chunk));
    MemorySource source{bytes, chunk};
    RecordStream stream;
    StartRecordStream(&stream, SourceOf(&source));
    std::uint64_t checked = 0;
    std::uint64_t expectedBegin = 0;
    // checked counts the lines compared so far; expectedBegin is the previous line's end, so any
    // gap or overlap between lines fails.
    const auto checkNewLines = [&] {
        for (; checked < stream.linesRead; ++checked) {
            const TracedLine& line = LineAt(stream, checked);
            EXPECT_EQ(line.begin, expectedBegin) << "line " << line.lineNumber;
            ASSERT_LE(line.begin, line.end);
            const auto begin = static_cast<std::size_t>(line.begin);
            // Each line's range includes its line end bytes, so the model's text-mode reading of
            // exactly those bytes must give the stream's text.
            EXPECT_EQ(model::Translate(bytes.substr(begin, static_cast<std::size_t>(line.end) - begin)), line.text)
                << "line " << line.lineNumber;
            expectedBegin = line.end;
        }
    };
    RawRecord record;
    std::size_t records = 0;
    while (StreamNextRecord(&stream, &record)) {
        ++records;
        // When a record comes back, its head line and entry line are the last two lines the stream
        // traced.
        EXPECT_EQ(RecentLine(stream, 1).lineNumber, record.headLineNumber);
        EXPECT_EQ(RecentLine(stream, 0).lineNumber, record.entryLineNumber);
        checkNewLines();
    }
    // Lines read after the last record, such as a head line with no entry line, are traced only by
    // this final check.
    checkNewLines();
    EXPECT_EQ(records, model::Walk(bytes).size());
    // Lines stop at the first 0x1A: in ";S;\n1;K;AB\n\x1A" it is at offset 11, so the lines cover
    // bytes 0 to 11 and endOfFileMark is 11; without one they cover every byte.
    const std::size_t mark = bytes.find('\x1A');
    EXPECT_EQ(expectedBegin, std::min(mark, bytes.size()));
    EXPECT_EQ(stream.endOfFileMark, mark == std::string::npos ? kNoEndOfFileMark : mark);
    // The bytes after the mark are still read to the end without a failure.
    EXPECT_EQ(ReadToTheEnd(&stream), bytes.size());
    EXPECT_FALSE(stream.readFailed);
}

void ExpectLinesCoverTheText(const std::string& bytes) {
    // With pieces of 1 and 7 bytes, CR LF pairs and the 0x1A fall across piece boundaries.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, kTextLineReaderBufferSize}) {
        ExpectLinesCoverTheText(bytes, chunk);
    }
}

TEST(RecordStream, MapsEachLineToItsBytes) {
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
        {"CR LF across a refill", std::string(kTextLineReaderBufferSize - 1, 'x') + "\r\n1;K;AB\r\n"},
        {"empty", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectLinesCoverTheText(row.bytes);
    }
}

TEST(RecordStream, MapsEachLineToItsBytesInRandomFiles) {
    const unsigned seed = TestSeed("RecordStream");
    std::mt19937 random(seed);
    // Mostly line ends of every kind, with the bytes that change the reading.
    const std::string alphabet = "ab;;\n\n\r\r\n\x1A\0"s;
    for (int trial = 0; trial < 300; ++trial) {
        std::string bytes;
        // A special byte comes on average once per lineLength bytes, so lines run from a few bytes
        // up to roughly 450, past the limits the fixed rows test.
        const std::size_t length = random() % 1200;
        const std::size_t lineLength = 1 + random() % 450;
        for (std::size_t i = 0; i < length; ++i) {
            bytes += random() % lineLength == 0 ? alphabet[random() % alphabet.size()] : 'a';
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial));
        // Piece sizes from 1 to 64 vary where the lines fall across the pieces.
        ExpectLinesCoverTheText(bytes, 1 + random() % 64);
    }
}

TEST(RecordStream, TellsAUtf16FileAndAReadError) {
    // Only a file whose first two bytes are FF FE or FE FF counts as UTF-16; a lone FF, or the
    // pair after other bytes, does not.
    for (const auto& [bytes, utf16] : {std::pair{"\xFF\xFE;\0"s, true}, std::pair{"\xFE\xFF\0;"s, true},
                                       std::pair{"\xFF"s, false}, std::pair{";\xFF\xFE"s, false}}) {
        MemorySource source{bytes, 1};
        RecordStream stream;
        StartRecordStream(&stream, SourceOf(&source));
        RawRecord record;
        while (StreamNextRecord(&stream, &record)) {}
        EXPECT_EQ(StartsWithUtf16Mark(stream), utf16) << testing::PrintToString(bytes);
    }
    // A source built with true makes the walk end with readFailed set.
    MemorySource failing{";S;\n1;K;AB\n;T;\n", 4, true};
    RecordStream stream;
    StartRecordStream(&stream, SourceOf(&failing));
    RawRecord record;
    while (StreamNextRecord(&stream, &record)) {}
    EXPECT_TRUE(stream.readFailed);
}

}  // namespace
