/*
 * Random test of the record lookup against its reference model: RecordFileMaker, driven by one
 * seeded std::mt19937, builds files of alternating head and entry lines with faults mixed in, plus
 * a request and a chunk size, and the test checks 400 of them with ExpectAgreesWithModel. The seed
 * comes from TestSeed and goes into every trace, so a failing file can be made again.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/record_fixture.h"
#include "tests/support/test_seed.h"

namespace {

// Random record files: well-formed and broken records, blank lines, 0 to 3
// ";", LF, CR LF and lone CR line ends, 0x1A, zero bytes, over-long lines,
// odd line counts, cut and lower-case values.
class RecordFileMaker {
public:
    explicit RecordFileMaker(unsigned seed) : random_(seed) {}

    std::string MakeFile() {
        std::string file;
        const int lines = Pick(0, 12);
        // Even lines are head lines and odd lines entry lines, as records pair them; an empty line
        // end joins a line to the next one.
        for (int i = 0; i < lines; ++i) file += (i % 2 == 0 ? MakeHeadLine() : MakeEntryLine()) + MakeLineEnd();
        // Index(size + 1) lets 0x1A land anywhere from the first byte to just after the last, also
        // in an empty file.
        if (Chance(5)) file.insert(Index(file.size() + 1), 1, '\x1A');
        return file;
    }

    model::Request MakeRequest() {
        if (Chance(30)) return model::kLauncherRequest;
        return {Choose(kSections), Choose(kKeys), model::Number(Choose(kNumbers))};
    }

    std::size_t MakeChunk() { return std::vector<std::size_t>{1, 2, 3, 7, 64, 255, 1u << 20}[Index(7)]; }

private:
    inline static const std::vector<std::string> kSections = {"", "CFG", "A", "DB_SYSTEM", " S ", "x"};
    inline static const std::vector<std::string> kKeys = {"DB_SYSTEM", "OTHER", "", "K", "db_system", "DB_SYSTEM "};
    inline static const std::vector<std::string> kNumbers = {"",  "0",     "5",          " -12x",      "+7", "-0",
                                                             "x", "  \t3", "4294967297", "2147483648", "-",  "0042"};
    // The length 3 keeps the zero byte between A and B in the string.
    inline static const std::vector<std::string> kPlains = {"MSSQL", "ORACLE", "", "SQLSERVER", std::string("A\0B", 3)};

    std::string MakeHeadLine() {
        if (Chance(15)) return "";
        std::string line = Choose({"", "x", "[h]"});
        const int semicolons = Pick(0, 3);
        for (int i = 0; i < semicolons; ++i) line.append(1, ';').append(Choose(kSections));
        return Spoil(line);
    }

    std::string MakeEntryLine() {
        if (Chance(5)) return "";
        const std::string fields[] = {Choose(kNumbers), Choose(kKeys), MakeValue(), Choose({"", "tail", "00"})};
        std::string line = fields[0];
        const int semicolons = Pick(0, 3);
        // With k semicolons the first k of the later fields follow the number text, so 0 gives a
        // line holding the number text alone.
        for (int i = 0; i < semicolons; ++i) line.append(1, ';').append(fields[i + 1]);
        return Spoil(line);
    }

    std::string MakeValue() {
        std::string plain = Chance(30) ? RandomText(Pick(0, 40)) : Choose(kPlains);
        std::string hex = EncipherHexValue(plain);
        // Cuts the hexadecimal text to any length from 0 to whole, an odd one included.
        if (Chance(20)) hex.resize(Index(hex.size() + 1));
        if (Chance(15)) {
            // The cast to unsigned char keeps std::tolower defined for bytes above 127.
            for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (Chance(10)) hex.append(1, ';').append(EncipherHexValue("MORE"));
        return hex;
    }

    // Over-long lines, zero bytes and stray carriage returns.
    std::string Spoil(std::string line) {
        // 150 to 450 repeats of one character push the line past the length at which lines are
        // cut; ';' as the filler also adds fields.
        if (Chance(10)) line += std::string(static_cast<std::size_t>(Pick(150, 450)), Choose({"a", "0", ";"})[0]);
        if (Chance(8)) line.insert(Index(line.size() + 1), 1, '\0');
        if (Chance(5)) line.insert(Index(line.size() + 1), 1, '\r');
        return line;
    }

    std::string MakeLineEnd() {
        // 60 percent LF, 25 CR LF, 7 lone CR and 8 no line end at all.
        const int kind = Pick(0, 99);
        if (kind < 60) return "\n";
        if (kind < 85) return "\r\n";
        if (kind < 92) return "\r";
        return "";
    }

    std::string RandomText(int length) {
        std::string text;
        for (int i = 0; i < length; ++i) text += static_cast<char>(Pick(1, 255));
        return text;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // size must be at least 1; every caller passes a non-empty list or a size plus one.
    std::size_t Index(std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random_); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }
    std::string Choose(const std::vector<std::string>& choices) { return choices[Index(choices.size())]; }

    std::mt19937 random_;
};

TEST(RecordModel, RandomFilesAgreeWithTheModel) {
    const unsigned seed = TestSeed("RecordModel");
    RecordFileMaker maker(seed);
    // Stops at the first failing file so one fault does not flood the output with hundreds of
    // traces.
    for (int i = 0; i < 400 && !HasFailure(); ++i) {
        const std::string file = maker.MakeFile();
        const model::Request request = maker.MakeRequest();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", file " + std::to_string(i) + ": " +
                     testing::PrintToString(file));
        ExpectAgreesWithModel(file, request, maker.MakeChunk());
    }
}

}  // namespace
